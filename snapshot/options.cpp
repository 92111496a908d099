// options.cpp - parsing and checking teaparty-snapshot's command line. Parsing is complete
// before anything acts, so bad input never opens a window or writes a file.
#include "snapshot/options.h"

#include <cmath>
#include <cstdio>

#include "export/gltf_document.h"
#include "glui/value_math.h"
#include "options/numbers.h"
#include "options/quoted.h"
#include "options/scene_arguments.h"
#include "snapshot/film.h"

namespace {

// Turns the argument list into one SnapshotOptions, and builds the help text. parse_options walks
// the arguments once, offering each first to the scene's reader, then handling --tile, then
// passing valued options to parse_valued, which checks and stores one value at a time. Facts about
// the line as a whole (whether output was asked for, whether a step was typed, the last film-only
// option, the typed texts) gather in locals beside the options. check_film judges those at the
// end, because options may come in any order. The first error stops the walk.
const char* const kViewNames[] = {"front", "side", "perspective", "all"};
// Bounds --frame-ms in parse_valued and is printed by usage_text, so check and help agree.
constexpr int kMaxFrameMs = 60000;

// The options that take a value, other than the scene's own.
// (--scene is the scene's: options/scene_arguments.h.)
const char* const kValued[] = {"view", "size",   "out",      "save-scene", "from",       "to",
                               "step", "frames", "frame-ms", "quality",    "frames-dir", "gltf"};

// Takes the bare name, without dashes or "=value". The match is exact, so a shortened name such as
// "siz" is unknown.
bool is_valued(const std::string& name) {
  for (const char* v : kValued)
    if (name == v) return true;
  return false;
}

bool parse_hour(const std::string& flag, const std::string& text, double& out, std::string& error) {
  double d = 0;
  if (!parse_decimal(text, d)) {
    error = flag + ": " + in_quotes(text) + " is not a number";
    return false;
  }
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused as
  // well.
  if (!(d >= 0 && d <= 24)) {
    error = flag + ": " + shown(text) + " is outside 0 to 24";
    return false;
  }
  out = static_cast<float>(d);  // the scene's clock is single precision
  return true;
}

// The number lands in out before the range is checked, so callers pass a scratch variable and copy
// it only on success: --size 5000 leaves 5000 in n but never reaches o.size.
bool parse_count(const std::string& flag, const std::string& text, long low, long high, long& out,
                 std::string& error) {
  if (!parse_whole_number(text, out)) {
    error = flag + ": " + in_quotes(text) + " is not a whole number";
    return false;
  }
  if (out < low || out > high) {
    error = flag + ": " + shown(text) + " is outside " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  return true;
}

// One option that takes a value, other than the scene's; says whether it asks for output.
bool parse_valued(const std::string& name, const std::string& value, SnapshotOptions& o, bool& output,
                  std::string& error) {
  const std::string flag = "--" + name;
  long n = 0;
  output = true;
  if (name == "view") {
    for (int v = VIEW_FRONT; v <= VIEW_ALL; ++v) {
      if (value == kViewNames[v]) {
        o.view = static_cast<ViewChoice>(v);
        return true;
      }
    }
    error = "--view: unknown view " + in_quotes(value) + " (front, side, perspective or all)";
    return false;
  }
  if (name == "size") {
    if (!parse_count(flag, value, MIN_SIZE, MAX_SIZE, n, error)) return false;
    o.size = static_cast<int>(n);
    return true;
  }
  if (name == "out" || name == "frames-dir" || name == "save-scene") {
    if (value.empty()) {
      error = flag + " needs a " + (name == "out" || name == "frames-dir" ? "folder" : "file");
      return false;
    }
    if (name == "out") o.out = value;
    if (name == "frames-dir") o.frames_dir = value;
    if (name == "save-scene") o.save_scene = value == "/dev/stdout" ? "-" : value, output = false;
    return true;
  }
  if (name == "gltf") {
    output = false;
    if (!gltf_format_for(value)) {
      error = "--gltf: " + in_quotes(value) + " is neither a .glb nor a .gltf file";
      return false;
    }
    o.gltf = value;
    return true;
  }
  if (name == "from" || name == "to") {
    o.film = true;
    return parse_hour(flag, value, name == "from" ? o.from : o.to, error);
  }
  if (name == "step") {
    double d = 0;
    o.film = true;
    if (!parse_decimal(value, d)) {
      error = "--step: " + in_quotes(value) + " is not a number";
      return false;
    }
    if (!(d > 0) || !std::isfinite(d)) {
      error = "--step: " + shown(value) + " is not more than 0 hours";
      return false;
    }
    o.step = d;
    return true;
  }
  if (name == "frames") {
    o.film = true;
    if (!parse_whole_number(value, n)) {
      error = "--frames: " + in_quotes(value) + " is not a whole number";
      return false;
    }
    if (n < 1 || n > MAX_FILM_FRAMES) {
      error = "--frames: " + shown(value) + " is outside 1 to " + std::to_string(MAX_FILM_FRAMES);
      return false;
    }
    o.frames = n;
    return true;
  }
  if (name == "frame-ms") {
    if (!parse_count(flag, value, 1, kMaxFrameMs, n, error)) return false;
    o.frame_ms = static_cast<int>(n);
    return true;
  }
  // quality
  if (!parse_count(flag, value, 0, 100, n, error)) return false;
  o.quality = static_cast<int>(n);
  return true;
}

// The film's stretch and step as they were typed, for messages: the numbers read back may
// not show what was meant (24 is 0 of the next day, 1e-300 is 0 in the scene's single precision).
struct FilmTexts {
  // The defaults repeat those of SnapshotOptions, so a message is right even when one end was left
  // out: --from 24 alone is reported as 24 and 24.
  std::string from = "0", to = "24", step = exact_text(static_cast<float>(DEFAULT_STEP));
};

// The checks that need the whole line: films hold together, film-only options have a film.
bool check_film(const SnapshotOptions& o, bool step_given, const std::string& film_only, const FilmTexts& texts,
                std::string& error) {
  if (!o.film) {
    // A setting such as --quality 80 does not start a film by itself, so without one it is refused
    // rather than ignored.
    if (!film_only.empty()) {
      error = "--" + film_only + " is for films: add --from, --to, --step or --frames";
      return false;
    }
    return true;
  }
  // step_given is needed because o.step holds DEFAULT_STEP even when no step was typed.
  if (step_given && o.frames > 0) {
    error = "--step and --frames both set the frames: give one of them";
    return false;
  }
  // One frame needs no stretch, so --from 6 --to 6 --frames 1 is accepted.
  if (film_span(o.from, o.to) == 0 && o.frames != 1) {
    error = "--from " + shown(texts.from) + " and --to " + shown(texts.to) +
            " are the same time of day: a film needs a stretch of the day (0 to 24 is all of it)";
    return false;
  }
  // --frames was already limited when parsed, which is why the message below speaks only of steps.
  long count = film_frame_count(o.from, o.to, o.step, o.frames);
  if (count > MAX_FILM_FRAMES) {
    error = "a film from " + shown(texts.from) + " to " + shown(texts.to) + " in steps of " + shown(texts.step) +
            " h has more than " + std::to_string(MAX_FILM_FRAMES) + " frames";
    return false;
  }
  return true;
}

}  // namespace

// view must be 0 to 3, as nothing checks it here; 3 gives "tiled", where kViewNames has "all".
std::string output_base_name(int view) {
  static const char* const names[] = {"front", "side", "perspective", "tiled"};
  return names[view];
}

// Accepts "--name value" and "--name=value"; the last of repeated options wins, and a scene
// file counts as its values given where --scene stands.
bool parse_options(int argc, char** argv, const std::vector<SceneOption>& scene, SnapshotOptions& options,
                   std::string& error) {
  options = SnapshotOptions();
  options.scene = start_values(scene);
  bool output_given = false, step_given = false;
  std::string film_only;
  FilmTexts texts;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    }
    if (!option_word(arg, error)) return false;
    switch (read_scene_argument(argc, argv, i, scene, options.scene, error)) {
      case SceneArgument::READ:
        continue;
      case SceneArgument::BAD:
        return false;
      case SceneArgument::OTHER:
        break;
    }
    std::string name = arg.substr(2), value;
    size_t eq = name.find('=');
    if (eq != std::string::npos) name = name.substr(0, eq);
    if (name == "tile") {
      if (eq != std::string::npos) {
        error = "--tile takes no value";
        return false;
      }
      options.tile = output_given = true;
      continue;
    }
    if (!is_valued(name)) {
      error = "unknown option " + in_quotes("--" + name);
      return false;
    }
    if (!option_value(argc, argv, i, name, value, error)) return false;
    bool output = false;
    if (!parse_valued(name, value, options, output, error)) return false;
    output_given = output_given || output;
    step_given = step_given || name == "step";
    if (name == "frames-dir" || name == "frame-ms" || name == "quality") film_only = name;
    if (name == "from") texts.from = value;
    if (name == "to") texts.to = value;
    if (name == "step") texts.step = value;
  }
  options.render = (options.save_scene.empty() && options.gltf.empty()) || output_given;
  return check_film(options, step_given, film_only, texts, error);
}

std::string usage_text(const std::vector<SceneOption>& scene) {
  std::string text =
      "Usage: teaparty-snapshot [OPTION]...\n"
      "Renders teaparty's park scene with the viewer's own routines and writes the Front, Side\n"
      "and Perspective views as PNG pictures (front.png, side.png, perspective.png), or as\n"
      "animated WebP films of the day (front.webp, ...), into a folder. Values not given keep\n"
      "the ones the viewer starts with. It needs no display: it renders offscreen through\n"
      "EGL and uses no X server, whatever DISPLAY says.\n"
      "\n"
      "Output:\n"
      "  --view V          front, side, perspective or all (default all)\n"
      "  --size N          width and height of each view in pixels, " +
      std::to_string(MIN_SIZE) + " to " + std::to_string(MAX_SIZE) + " (default " + std::to_string(DEFAULT_SIZE) +
      ")\n"
      "  --out DIR         folder for the pictures, made if missing (default: the current folder)\n"
      "  --tile            the views side by side in one picture or film (tiled.png, tiled.webp),\n"
      "                    each under a caption bar naming it and the scene time\n"
      "  -h, --help        show this help and exit\n"
      "\n"
      "Scene files:\n"
      "  --scene FILE      read 'name = value' lines (the names below, without --); options\n"
      "                    after --scene win over the file, options before it lose\n"
      "  --save-scene FILE write the whole scene, every value with its control and range (- for\n"
      "                    standard output); alone it renders nothing, with any output option\n"
      "                    it renders too\n"
      "  --gltf FILE       write the scene as glTF 2.0 (FILE.glb binary, FILE.gltf text with the\n"
      "                    data inside): the scene graph's nodes, their meshes and colours, the\n"
      "                    sun and lamp lights and the three views' cameras; alone it renders\n"
      "                    no picture, with any output option it renders too\n"
      "\n"
      "Films of the day (all other values are held; --time is replaced by the film's):\n"
      "  --from H --to H   the stretch of the day, 0 to 24 (defaults 0 and 24); when --to is\n"
      "                    less than --from the film runs past midnight (22 to 4 is a night)\n"
      "  --step H          hours between frames (default " +
      exact_text(static_cast<float>(DEFAULT_STEP)) +
      "), or\n"
      "  --frames N        N frames spread evenly from --from to --to, both included\n"
      "  --frame-ms MS     how long each frame shows, 1 to " +
      std::to_string(kMaxFrameMs) + " ms (default " + std::to_string(DEFAULT_FRAME_MS) +
      ")\n"
      "  --quality Q       lossy WebP at quality 0 to 100 (default lossless)\n"
      "  --frames-dir DIR  also write every frame as a numbered PNG (front-0001.png, ...)\n"
      "  A film has at most " +
      std::to_string(MAX_FILM_FRAMES) +
      " frames.\n"
      "\n" +
      scene_options_help(scene);
  text +=
      "\n"
      "--time is the hour of the scene's day: the sun is highest at 14 and lowest at 2, and the\n"
      "lamp is lit before the light-off time and after the light-on time. --sun-speed and\n"
      "--moving-sun drive the running viewer's clock; a picture or film is not changed by them.\n"
      "\n"
      "Exit status: 0 written; 1 the display or a file failed; 2 bad input (nothing written).\n";
  return text;
}
