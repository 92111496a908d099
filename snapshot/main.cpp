// main.cpp - teaparty-snapshot: the viewer's scene, set from the command line and scene
// files, rendered offscreen and written as PNG pictures or animated WebP films of the day, and
// exported as glTF.
// No main loop and no windows: the scene is started as the viewer starts it, in a GL context
// of its own that needs no display server, then each frame is drawn by the viewer's own frame
// routine.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/paths.h"
#include "cli/command_line.h"
#include "export/scene_export.h"
#include "files/leftovers.h"
#include "files/pending_files.h"
#include "files/stop_signals.h"
#include "options/scene_file.h"
#include "snapshot/film.h"
#include "snapshot/film_render.h"
#include "snapshot/offscreen_context.h"
#include "snapshot/output_folder.h"
#include "snapshot/snapshot_options.h"

namespace {

constexpr int EXIT_FAILED = 1;

// The folders this run made for its outputs: taken away again when it ends with nothing in them.
OutputFolders folders;
// The --save-scene file, in place before any rendering so that it is kept when a render fails,
// and taken back, the file it replaced put back, when a signal stops the run: then nothing is
// written, as the message says. Kept once the run ends any other way.
PendingFiles scene_file;

void print_paths(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) std::printf("%s\n", p.c_str());
  std::fflush(stdout);
}

// The scene file for good: its path printed, as every file written is.
void keep_scene_file() {
  const std::vector<std::string> paths = scene_file.paths();
  scene_file.drop_backups();
  print_paths(paths);
}

// A refusal writes nothing, the scene file of step 3 included.
int fail(int status, const std::string& message) {
  if (stop_signal_taken() || status == EXIT_BAD_INPUT)
    scene_file.undo();
  else
    keep_scene_file();
  if (status == EXIT_BAD_INPUT)
    refuse("teaparty-snapshot", message);
  else
    std::fprintf(stderr, "teaparty-snapshot: %s\n", message.c_str());
  folders.remove_made();
  return status;
}

// Ends the run stopped by a signal: by that signal, once everything of its own is cleaned up.
int stopped(const std::string& message) {
  const int status = fail(EXIT_FAILED, message);
  if (stop_signal_taken()) std::raise(stop_signal_taken());
  return status;
}

// The scene given, as glTF, into files under the --gltf name; refused when the scene is one no
// valid file can hold. Read in the offscreen context the start-up made current.
bool write_gltf(const SnapshotOptions& options, const std::vector<SceneOption>& table, const Scene& scene,
                PendingFiles& files, bool& refused, std::string& error) {
  const GltfFormat format = *gltf_format_for(options.gltf);
  std::vector<unsigned char> bytes;
  if (!scene_gltf_bytes(table, scene, "teaparty-snapshot", format, bytes, error)) {
    error = "--gltf: " + error;
    refused = true;
    return false;
  }
  return files.write(options.gltf, bytes, error);
}

// What a step of the run settles: the exit status when the run ends there, nothing when it
// goes on to the next step.
using Settled = std::optional<int>;

// 1. The whole command line, and every scene file it names, read and checked before anything
//    is opened or written; --help and --version end the run here. The scene's options are
//    read from the panel's own construction, with no panel made.
Settled read_command_line(int argc, char** argv, const std::vector<SceneOption>& scene, SnapshotOptions& options) {
  std::string error;
  if (!parse_options(argc, argv, scene, options, error)) return fail(EXIT_BAD_INPUT, error);
  if (options.help) {
    std::fputs(usage_text(scene).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(version_line("teaparty-snapshot").c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

// A film asked for that would not move: said, and made all the same.
void note_a_still_film(const SnapshotOptions& options) {
  if (options.film && options.render &&
      film_frame_count(options.from, options.to, options.step, options.frames) == 1) {
    std::fprintf(stderr, "teaparty-snapshot: note: the film has one frame, at %s: a still picture (more --frames, "
                 "or a --step shorter than the stretch, make it move)\n",
                 clock_text(film_frame_time(options.from, options.to, options.step, options.frames, 0)).c_str());
  }
}

// 2. Every final name one file of its own, then the folders made, and every final name free
//    for a file (nothing there, or a regular file), before anything is written: a refusal
//    leaves everything as it was.
Settled prepare_outputs(const SnapshotOptions& options) {
  std::string error;
  // Each final name with the option that named it, for the message if it cannot be a file.
  std::vector<OutputName> names;
  if (!options.save_scene.empty() && options.save_scene != "-") names.push_back({"--save-scene", options.save_scene});
  if (!options.gltf.empty()) names.push_back({"--gltf", options.gltf});
  if (options.render)
    for (const OutputName& name : output_names(options)) names.push_back(name);
  if (!check_names_apart(names, error)) return fail(EXIT_BAD_INPUT, error);
  for (const OutputName& name : names) {
    if (name.option != "--save-scene" && name.option != "--gltf") continue;
    const std::string dir = folder_of(name.path);
    if (!dir.empty() && !folders.prepare(dir, name.option, error)) return fail(EXIT_BAD_INPUT, error);
  }
  if (options.render) {
    if (!folders.prepare(options.out, "--out", error)) return fail(EXIT_BAD_INPUT, error);
    if (!options.frames_dir.empty() && !folders.prepare(options.frames_dir, "--frames-dir", error))
      return fail(EXIT_BAD_INPUT, error);
  }
  for (const OutputName& name : names)
    if (!check_final_name(name.path, error)) return fail(EXIT_BAD_INPUT, name.option + ": " + error);
  // What killed runs left beside the outputs goes before this one writes there.
  std::set<std::string> output_dirs;
  for (const OutputName& name : names) output_dirs.insert(folder_of(name.path));
  for (const std::string& dir : output_dirs) remove_leftovers(dir);
  if (stop_signal_taken()) return stopped("interrupted; nothing written");
  return std::nullopt;
}

// 3. The scene file, before any rendering, so that a scene is kept even if a render fails
//    (its path is printed once the run ends; a stop signal takes it back).
Settled write_scene_file(const SnapshotOptions& options, const std::vector<SceneOption>& scene) {
  std::string error;
  if (options.save_scene == "-") {
    const std::string text = scene_file_text(scene, options.scene);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      return fail(EXIT_FAILED, std::string("could not write the scene to standard output: ") + std::strerror(errno));
  } else if (!options.save_scene.empty()) {
    const std::string text = scene_file_text(scene, options.scene);
    if (!scene_file.write(options.save_scene, std::vector<unsigned char>(text.begin(), text.end()), error) ||
        !scene_file.commit(error))
      return fail(EXIT_FAILED, error);
    if (stop_signal_taken()) return stopped("interrupted; nothing written");
  }
  return std::nullopt;
}

// 4. The viewer's start-up without windows: quadrics, the offscreen context, the scene graph,
//    the views' GL state and the panel's start values (with no panel).
//    The stop signals are held meanwhile: the driver's threads, started here, inherit the
//    mask and so never take a signal that the main thread must see (one that came meanwhile
//    is taken as soon as they are let through again).
Settled start_offscreen() {
  std::string error;
  hold_stop_signals(true);
  const bool started = start_up_offscreen(error);
  hold_stop_signals(false);
  if (!started) return fail(EXIT_FAILED, error);
  if (stop_signal_taken()) return stopped("interrupted; nothing written");
  return std::nullopt;
}

// 5. The scene asked for, exported and every frame of it drawn and encoded into files. Nothing
//    appears under a final name until all of it is written.
Settled make_outputs(const SnapshotOptions& options, const std::vector<SceneOption>& scene, PendingFiles& files) {
  std::string error;
  bool refused = false;
  if (!options.gltf.empty() && !write_gltf(options, scene, options.scene, files, refused, error)) {
    files.discard();
    return fail(refused ? EXIT_BAD_INPUT : EXIT_FAILED, error);
  }
  RenderTimes times;
  if (options.render && !render_outputs(options, options.scene, files, isatty(STDERR_FILENO) != 0, times, error)) {
    files.discard();
    return stopped(error);
  }
  if (stop_signal_taken()) {
    files.discard();
    return stopped("interrupted after the last frame; nothing written");
  }
  return std::nullopt;
}

// 6. Everything into place at once, the stop signals held meanwhile: a signal that came
//    while the files were renamed puts every old file back before the run ends by it.
int put_into_place(PendingFiles& files, StopSignalsDeferred& deferred) {
  std::string error;
  std::vector<std::string> paths = files.paths();
  hold_stop_signals(true);
  const bool committed = files.commit(error);
  hold_stop_signals(false);
  if (!committed) return fail(EXIT_FAILED, error);
  if (stop_signal_taken()) {
    files.undo();
    return stopped("interrupted while the files were put into place; nothing written");
  }
  hold_stop_signals(true);
  files.drop_backups();
  keep_scene_file();
  deferred.release();
  hold_stop_signals(false);
  print_paths(paths);
  return 0;
}

// The whole run, from its command line to its exit status, in the start-up order. Everything
// the run writes is made from options.scene, the scene as the command line made it.
int run(int argc, char** argv) {
  const std::vector<SceneOption>& scene = scene_options();
  SnapshotOptions options;
  if (const Settled ended = read_command_line(argc, argv, scene, options)) return *ended;
  // An interruption only asks the run to stop (the frame loop at its next frame, the rest at
  // its next step), so that what was written under temporary names is removed and the folders
  // the run made taken away before the program ends by the same signal. A second one ends it
  // at once.
  StopSignalsDeferred deferred(true, &render_stop_requested);
  note_a_still_film(options);
  if (const Settled ended = prepare_outputs(options)) return *ended;
  if (const Settled ended = write_scene_file(options, scene)) return *ended;
  if (!options.render && options.gltf.empty()) {
    keep_scene_file();
    return 0;
  }
  if (const Settled ended = start_offscreen()) return *ended;
  PendingFiles files;
  if (const Settled ended = make_outputs(options, scene, files)) return *ended;
  return put_into_place(files, deferred);
}

}  // namespace

int main(int argc, char** argv) {
  // Out of memory (pictures or films too large for the memory the run may have) is a message
  // and a status like any failure: the files written under temporary names are removed as the
  // run unwinds, and the folders it made taken away.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail(EXIT_FAILED, "out of memory; no picture, film or glTF file written");
  }
}
