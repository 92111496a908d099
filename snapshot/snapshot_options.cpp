// snapshot_options.cpp - parsing and checking teaparty-snapshot's command line. Parsing is complete
// before anything acts, so bad input never opens a window or writes a file.
#include "snapshot/snapshot_options.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "base/decimal.h"
#include "base/quoted.h"
#include "cli/command_line.h"
#include "cli/scene_arguments.h"
#include "export/gltf_document.h"
#include "outline/walk_steps.h"
#include "snapshot/film.h"

namespace {

// By ViewChoice.
const std::vector<std::string> kViewNames = {"front", "side", "perspective", "all"};
constexpr int kMaxFrameMs = 60000;

bool parse_hour(const std::string& flag, const std::string& text, double& out, std::string& error) {
  double d = 0;
  if (!parse_decimal(text, d)) {
    error = flag + ": " + not_a_number(text);
    return false;
  }
  if (!(d >= 0 && d <= 24)) {
    error = flag + ": " + shown(text) + " is outside 0 to 24";
    return false;
  }
  out = static_cast<float>(d);  // the scene's clock is single precision
  return true;
}

// The film's stretch and step as they were typed, for messages: the numbers read back may
// not show what was meant (24 is 0 of the next day, 1e-300 is 0 in the scene's single precision).
struct FilmTexts {
  std::string from = "0", to = "24", step = exact_text(static_cast<float>(DEFAULT_STEP));
};

// What the checks of the whole line need to know of it, besides the options themselves.
struct LineFacts {
  bool output_given = false;  // an option that asks for pictures or films
  bool step_given = false;
  std::string film_only;      // the last option given that only a film takes
  bool frame_ms_given = false;
  std::string day_film;       // the last option given that makes a film of the day
  bool view_given = false;
  bool time_given = false;    // --time on the line itself
  std::string time;           // its value as typed
  FilmTexts texts;
  SceneValues scene;          // the scene's values, in the options' order, as read so far
  std::map<std::string, std::string> outputs_named;  // each output option given, with its value
};

// The checks that need the whole line: films hold together, film-only options have a film.
bool check_film(SnapshotOptions& o, const LineFacts& facts, std::string& error) {
  if (o.walk) {
    if (!facts.day_film.empty()) {
      error = "--walk and --" + facts.day_film + ": a film of the walk has a frame a step, not times of the day";
      return false;
    }
    if (facts.view_given) {
      error = "--walk shows the three views side by side: leave out --view";
      return false;
    }
    o.film = o.tile = true;
    if (!facts.frame_ms_given) o.frame_ms = DEFAULT_WALK_FRAME_MS;
    return true;
  }
  if (!o.film) {
    if (!facts.film_only.empty()) {
      error = "--" + facts.film_only + " is for films: add --from, --to, --step or --frames";
      return false;
    }
    return true;
  }
  // A scene file's time is only a start a film moves on from; a time typed beside a film was
  // meant for it, and would be lost without a word.
  if (facts.time_given) {
    error = "--time is for pictures: a film's frames take their times from --from to --to; --from " +
            shown(facts.time) + " starts the film at " + shown(facts.time);
    return false;
  }
  if (facts.step_given && o.frames > 0) {
    error = "--step and --frames both set the frames: give one of them";
    return false;
  }
  const FilmTexts& texts = facts.texts;
  if (film_span(o.from, o.to) == 0 && o.frames != 1) {
    error = "--from " + shown(texts.from) + " and --to " + shown(texts.to) +
            " are the same time of day: a film needs a stretch of the day (0 to 24 is all of it)";
    return false;
  }
  long count = film_frame_count(o.from, o.to, o.step, o.frames);
  if (count > MAX_FILM_FRAMES) {
    error = "a film from " + shown(texts.from) + " to " + shown(texts.to) + " in steps of " + shown(texts.step) +
            " h has more than " + std::to_string(MAX_FILM_FRAMES) + " frames";
    return false;
  }
  return true;
}

// What the option table wraps its readers in: each notes what the checks of the whole line
// (check_film, parse_options) need to know, then reads the value by read.
struct LineNotes {
  SnapshotOptions& o;
  LineFacts& facts;

  // An option that asks for output.
  ReadOption output(ReadOption read) const {
    LineFacts& f = facts;
    return [&f, read](const std::string& value, std::string& error) {
      f.output_given = true;
      return read(value, error);
    };
  }
  // A film's option: there is a film.
  ReadOption film(const char* name, ReadOption read) const {
    SnapshotOptions& options = o;
    LineFacts& f = facts;
    return [&options, &f, name, read](const std::string& value, std::string& error) {
      options.film = true;
      f.day_film = name;
      return read(value, error);
    };
  }
  // An option only a film takes.
  ReadOption film_only(const char* name, ReadOption read) const {
    LineFacts& f = facts;
    return [&f, name, read](const std::string& value, std::string& error) {
      f.film_only = name;
      return read(value, error);
    };
  }
  // An option that names where an output goes: given again, the first would be written nowhere.
  ReadOption once(const char* name, ReadOption read) const {
    LineFacts& f = facts;
    return [&f, name, read](const std::string& value, std::string& error) {
      const auto placed = f.outputs_named.emplace(name, value);
      if (!placed.second) {
        error = std::string("--") + name + " is given twice (" + in_quotes(placed.first->second, SHOWN_PATH_MAX) +
                " and " + in_quotes(value, SHOWN_PATH_MAX) + "): only the last would be written; give it once";
        return false;
      }
      return read(value, error);
    };
  }
  // A folder named by the option, once.
  ReadOption folder(const char* name, std::string& out) const {
    return once(name, not_empty(name, "folder", [&out](const std::string& value, std::string&) {
      out = value;
      return true;
    }));
  }
};

// --from or --to: an hour into out, as typed into text.
ReadOption hour(const char* name, double& out, std::string& text) {
  return [name, &out, &text](const std::string& value, std::string& error) {
    text = value;
    return parse_hour(std::string("--") + name, value, out, error);
  };
}

// --step: hours between frames, more than 0, as typed into facts for the messages.
ReadOption step_hours(SnapshotOptions& o, LineFacts& facts) {
  return [&o, &facts](const std::string& value, std::string& error) {
    facts.step_given = true;
    facts.texts.step = value;
    double d = 0;
    if (!parse_decimal(value, d)) {
      error = "--step: " + not_a_number(value);
      return false;
    }
    if (!(d > 0) || !std::isfinite(d)) {
      error = "--step: " + shown(value) + " is not more than 0 hours";
      return false;
    }
    o.step = d;
    return true;
  };
}

// The tool's options, read into o and facts (the scene's values too); every option but the scene's,
// --save-scene and --gltf asks for output.
CommandLine snapshot_command_line(const std::vector<SceneOption>& scene, SnapshotOptions& o, LineFacts& facts) {
  const LineNotes note{o, facts};
  CommandLine line;
  line.text("Usage: teaparty-snapshot [OPTION]...\n");
  line.paragraph("Renders teaparty's park scene with the viewer's own routines and writes the Front, Side and "
                 "Perspective views as PNG pictures (front.png, side.png, perspective.png), or as animated WebP "
                 "films of the day (front.webp, ...), into a folder. Values not given keep the ones the viewer "
                 "starts with. It needs no display: it renders offscreen through EGL and uses no X server, "
                 "whatever DISPLAY says.");
  line.text("\nOutput:\n");
  line.option("view", OptionTakes::VALUE, "V",
              listed(kViewNames) + " (default " + kViewNames[SnapshotOptions().view] + ")",
              note.output(one_of("view", "view", kViewNames, [&o, &facts](size_t v) {
                o.view = static_cast<ViewChoice>(v);
                facts.view_given = true;
              })));
  line.option("size", OptionTakes::VALUE, "N",
              "width and height of each view in pixels, " + std::to_string(MIN_SIZE) + " to " +
                  std::to_string(MAX_SIZE) + " (default " + std::to_string(DEFAULT_SIZE) + ")",
              note.output(whole_number("size", MIN_SIZE, MAX_SIZE, o.size)));
  line.option("out", OptionTakes::VALUE, "DIR",
              "folder for the pictures, made if missing (default: the current folder)",
              note.output(note.folder("out", o.out)));
  line.option("tile", OptionTakes::NOTHING, "",
              "the views side by side in one picture or film (tiled.png, tiled.webp), each under a caption bar "
              "naming it and the scene time, parted by a grey divider",
              note.output([&o](const std::string&, std::string&) {
                o.tile = true;
                return true;
              }));
  line.help_and_version();
  line.text("\nScene files:\n");
  line.option("scene", OptionTakes::VALUE, "FILE",
              "read 'name = value' lines (the names below, without --); options after --scene win over the "
              "file, options before it lose",
              [&scene, &facts](const std::string& file, std::string& error) {
                return read_scene_option(scene, file, facts.scene, error);
              });
  line.option("save-scene", OptionTakes::VALUE, "FILE",
              "write the whole scene, every value with its control and range (- for standard output); alone "
              "it renders nothing, with any output option it renders too",
              note.once("save-scene", not_empty("save-scene", "file", [&o](const std::string& file, std::string&) {
                o.save_scene = file == "/dev/stdout" ? "-" : file;
                return true;
              })));
  line.option("gltf", OptionTakes::VALUE, "FILE",
              "write the scene as glTF 2.0 (FILE.glb binary, FILE.gltf text with the data inside): the scene "
              "graph's nodes, their meshes and colours, the sun and lamp lights and the three views' cameras; "
              "alone it renders no picture, with any output option it renders too",
              note.once("gltf", [&o](const std::string& file, std::string& error) {
                if (!gltf_format_for(file)) {
                  error = "--gltf: " + in_quotes(file) + " is neither a .glb nor a .gltf file";
                  return false;
                }
                o.gltf = file;
                return true;
              }));
  line.slip("glb", "gltf");
  line.text("\n");
  line.paragraph("Films of the day (all other values are held; a scene file's time is replaced by the film's, "
                 "and --time is refused beside a film):");
  line.option("from", OptionTakes::VALUE, "H --to H",
              "the stretch of the day, 0 to 24 (defaults 0 and 24); when --to is less than --from the film runs "
              "past midnight (22 to 4 is a night)",
              note.output(note.film("from", hour("from", o.from, facts.texts.from))));
  line.option("to", OptionTakes::VALUE, "H", "", note.output(note.film("to", hour("to", o.to, facts.texts.to))));
  line.option("step", OptionTakes::VALUE, "H",
              "hours between frames (default " + exact_text(static_cast<float>(DEFAULT_STEP)) + "), or",
              note.output(note.film("step", step_hours(o, facts))));
  line.option("frames", OptionTakes::VALUE, "N", "N frames spread evenly from --from to --to, both included",
              note.output(note.film("frames", whole_number("frames", 1, MAX_FILM_FRAMES, o.frames))));
  line.option("frame-ms", OptionTakes::VALUE, "MS",
              "how long each frame shows, 1 to " + std::to_string(kMaxFrameMs) + " ms (default " +
                  std::to_string(DEFAULT_FRAME_MS) + ")",
              note.output(note.film_only("frame-ms", [&o, &facts](const std::string& value, std::string& error) {
                facts.frame_ms_given = true;
                return whole_number("frame-ms", 1, kMaxFrameMs, o.frame_ms)(value, error);
              })));
  line.option("quality", OptionTakes::VALUE, "Q", "lossy WebP at quality 0 to 100 (default lossless)",
              note.output(note.film_only("quality", whole_number("quality", 0, 100, o.quality))));
  line.option("frames-dir", OptionTakes::VALUE, "DIR",
              "also write each frame as a numbered PNG, front-0001.png, ...",
              note.output(note.film_only("frames-dir", note.folder("frames-dir", o.frames_dir))));
  line.paragraph("A film has at most " + std::to_string(MAX_FILM_FRAMES) + " frames.", 2);
  line.text("\n");
  line.paragraph("The scene graph, as the viewer's \"Scene Graph\" window shows it (--outline):");
  std::string nodes;
  for (const std::string& name : scene_routine_names()) nodes += (nodes.empty() ? "" : ", ") + name;
  line.option("highlight", OptionTakes::VALUE, "NODE",
              "light up what NODE's routine draws, and fainter what its children draw, over the pictures or "
              "films; NODE is one of " + nodes,
              note.output([&o](const std::string& value, std::string& error) {
                o.highlight = routine_named(value);
                if (!o.highlight.empty()) return true;
                error = "--highlight: " + in_quotes(value) + " is not a node of the scene graph; the nodes are " +
                        listed(scene_routine_names());
                return false;
              }));
  line.option("walk", OptionTakes::NOTHING, "",
              "a film of the walk through the scene graph (walk.webp): one frame a step, from the sky alone to "
              "the whole scene, the three views side by side over the line that says where the walk is (" +
                  std::to_string(DEFAULT_WALK_FRAME_MS) + " ms a frame unless --frame-ms)",
              note.output([&o](const std::string&, std::string&) {
                o.walk = true;
                return true;
              }));
  line.text("\n");
  const int time_option = find_scene_option(scene, "time");
  add_scene_options(line, scene, facts.scene, [&facts, time_option](size_t i, const std::string& text) {
    if (static_cast<int>(i) != time_option) return;
    facts.time_given = true;
    facts.time = text;
  });
  line.text("\n");
  line.paragraph("--time is the hour of the scene's day: the sun is highest at 14 and lowest at 2, and the lamp "
                 "is lit before the light-off time and after the light-on time. --sun-speed and --moving-sun "
                 "drive the running viewer's clock; a picture or film is not changed by them.");
  line.text("\n");
  line.paragraph("Exit status: 0 written; 1 the display or a file failed; 2 bad input (nothing written).");
  return line;
}

}  // namespace

std::string tiled_base_name(const SnapshotOptions& options) { return options.walk ? "walk" : "tiled"; }

std::string output_base_name(int view) {
  static const char* const names[] = {"front", "side", "perspective", "tiled"};
  return names[view];
}

bool parse_options(int argc, char** argv, const std::vector<SceneOption>& scene, SnapshotOptions& options,
                   std::string& error) {
  options = SnapshotOptions();
  LineFacts facts;
  facts.scene = start_values(scene);
  const CommandLineRead read = snapshot_command_line(scene, options, facts).read(argc, argv, error);
  if (const std::optional<bool> settled = settled_by_read(read, options.help, options.version)) return *settled;
  options.render = (options.save_scene.empty() && options.gltf.empty()) || facts.output_given;
  options.scene = scene_with_values(scene, facts.scene, start_up_scene(scene));
  return check_film(options, facts, error);
}

std::string usage_text(const std::vector<SceneOption>& scene) {
  SnapshotOptions options;
  LineFacts facts;
  return snapshot_command_line(scene, options, facts).help();
}
