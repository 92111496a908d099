// snapshot_options.h - teaparty-snapshot's command line: the scene's options (read from the panel's
// control tree, see scene_options.h), scene files, output and films; checked completely
// before anything acts.
#pragma once

#include <string>
#include <vector>

#include "options/scene_options.h"

enum ViewChoice { VIEW_FRONT = 0, VIEW_SIDE = 1, VIEW_PERSPECTIVE = 2, VIEW_ALL = 3 };

// The default picture size: the viewer's own window size.
constexpr int DEFAULT_SIZE = 400;
constexpr int MIN_SIZE = 16;
constexpr int MAX_SIZE = 4096;
constexpr double DEFAULT_STEP = 0.25;
constexpr int DEFAULT_FRAME_MS = 100;

struct SnapshotOptions {
  bool help = false;
  ViewChoice view = VIEW_ALL;
  int size = DEFAULT_SIZE;
  std::string out = ".";
  bool tile = false;
  // The scene asked for: the start-up scene (the panel's start values), then files and options
  // in command-line order over it.
  Scene scene = start_scene();
  std::string save_scene;  // write the scene here ("" for no, "-" for standard output)
  std::string gltf;        // write the scene as glTF here ("" for no): .glb or .gltf
  bool render = true;      // pictures: false for --save-scene or --gltf with no output option
  // A film of the day when `film`: frame times from, to, step or frames (see film.h).
  bool film = false;
  double from = 0, to = 24, step = DEFAULT_STEP;
  long frames = 0;
  int frame_ms = DEFAULT_FRAME_MS;
  int quality = -1;  // -1 lossless
  std::string frames_dir;  // also write each frame as a numbered PNG here ("" for no)
  // The scene graph taught: the node lit up over the pictures (its routine's name, "" for
  // none), and the film of the walk, one frame a step (a tiled film, walk.webp).
  std::string highlight;
  bool walk = false;
};

// The frame duration of a film of the walk unless --frame-ms says otherwise: long enough to
// read the line under each step.
constexpr int DEFAULT_WALK_FRAME_MS = 1500;

// Parses argv (argv[0] is the program) completely against the scene's options, reading any
// scene file named; on bad input returns false with a one-line message in error.
bool parse_options(int argc, char** argv, const std::vector<SceneOption>& scene, SnapshotOptions& options,
                   std::string& error);

// The --help text.
std::string usage_text(const std::vector<SceneOption>& scene);

// File name, without folder, of a view's picture or film ("front", ...; "tiled" for --tile).
std::string output_base_name(int view);
// The same for the options' tiled output: "walk" for --walk, else "tiled".
std::string tiled_base_name(const SnapshotOptions& options);
