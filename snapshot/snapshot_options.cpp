// snapshot_options.cpp - parsing and checking teaparty-snapshot's command line. Parsing is complete
// before anything acts, so bad input never opens a window or writes a file.
#include "snapshot/snapshot_options.h"

#include <cmath>
#include <cstdio>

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
    error = flag + ": " + in_quotes(text) + " is not a number";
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

// The scene graph's routines, as help lines under the option's words.
std::string node_list_lines() {
  std::string lines, line;
  const std::vector<std::string>& names = scene_routine_names();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string word = names[i] + (i + 1 < names.size() ? "," : "");
    if (!line.empty() && 20 + line.size() + 1 + word.size() > 79) {
      lines += std::string(20, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return lines + std::string(20, ' ') + line + "\n";
}

// The tool's options, read into o and facts (the scene's values too); every option but the scene's,
// --save-scene and --gltf asks for output.
CommandLine snapshot_command_line(const std::vector<SceneOption>& scene, SnapshotOptions& o, LineFacts& facts) {
  // An option that asks for output: noted, then read by read.
  auto output = [&facts](ReadOption read) {
    return [&facts, read](const std::string& value, std::string& error) {
      facts.output_given = true;
      return read(value, error);
    };
  };
  // A film's option: there is a film, and the value is read by read.
  auto film = [&o, &facts](const char* name, ReadOption read) {
    return [&o, &facts, name, read](const std::string& value, std::string& error) {
      o.film = true;
      facts.day_film = name;
      return read(value, error);
    };
  };
  // An option only a film takes.
  auto film_only = [&facts](const char* name, ReadOption read) {
    return [&facts, name, read](const std::string& value, std::string& error) {
      facts.film_only = name;
      return read(value, error);
    };
  };
  // A folder named by the option.
  auto folder = [](const char* name, std::string& out) {
    return not_empty(name, "folder", [&out](const std::string& value, std::string&) {
      out = value;
      return true;
    });
  };
  auto hour = [](const char* name, double& out, std::string& text) {
    return [name, &out, &text](const std::string& value, std::string& error) {
      text = value;
      return parse_hour(std::string("--") + name, value, out, error);
    };
  };

  CommandLine line;
  line.text("Usage: teaparty-snapshot [OPTION]...\n"
            "Renders teaparty's park scene with the viewer's own routines and writes the\n"
            "Front, Side and Perspective views as PNG pictures (front.png, side.png,\n"
            "perspective.png), or as animated WebP films of the day (front.webp, ...), into\n"
            "a folder. Values not given keep the ones the viewer starts with. It needs no\n"
            "display: it renders offscreen through EGL and uses no X server, whatever\n"
            "DISPLAY says.\n"
            "\n"
            "Output:\n");
  line.option("view", OptionTakes::VALUE,
              "  --view V          " + listed(kViewNames) + " (default " + kViewNames[SnapshotOptions().view] + ")\n",
              output(one_of("view", "view", kViewNames, [&o, &facts](size_t v) {
                o.view = static_cast<ViewChoice>(v);
                facts.view_given = true;
              })));
  line.option("size", OptionTakes::VALUE,
              "  --size N          width and height of each view in pixels, " + std::to_string(MIN_SIZE) + " to " +
                  std::to_string(MAX_SIZE) + "\n                    (default " + std::to_string(DEFAULT_SIZE) + ")\n",
              output(whole_number("size", MIN_SIZE, MAX_SIZE, o.size)));
  line.option("out", OptionTakes::VALUE,
              "  --out DIR         folder for the pictures, made if missing (default: the\n"
              "                    current folder)\n",
              output(folder("out", o.out)));
  line.option("tile", OptionTakes::NOTHING,
              "  --tile            the views side by side in one picture or film (tiled.png,\n"
              "                    tiled.webp), each under a caption bar naming it and the\n"
              "                    scene time, parted by a grey divider\n",
              output([&o](const std::string&, std::string&) {
                o.tile = true;
                return true;
              }));
  line.text("  -h, --help        show this help and exit\n"
            "\n"
            "Scene files:\n");
  line.option("scene", OptionTakes::VALUE,
              "  --scene FILE      read 'name = value' lines (the names below, without --);\n"
              "                    options after --scene win over the file, options before\n"
              "                    it lose\n",
              [&scene, &facts](const std::string& file, std::string& error) {
                return read_scene_option(scene, file, facts.scene, error);
              });
  line.option("save-scene", OptionTakes::VALUE,
              "  --save-scene FILE write the whole scene, every value with its control and\n"
              "                    range (- for standard output); alone it renders nothing,\n"
              "                    with any output option it renders too\n",
              not_empty("save-scene", "file", [&o](const std::string& file, std::string&) {
                o.save_scene = file == "/dev/stdout" ? "-" : file;
                return true;
              }));
  line.option("gltf", OptionTakes::VALUE,
              "  --gltf FILE       write the scene as glTF 2.0 (FILE.glb binary, FILE.gltf text\n"
              "                    with the data inside): the scene graph's nodes, their\n"
              "                    meshes and colours, the sun and lamp lights and the three\n"
              "                    views' cameras; alone it renders no picture, with any\n"
              "                    output option it renders too\n",
              [&o](const std::string& file, std::string& error) {
                if (!gltf_format_for(file)) {
                  error = "--gltf: " + in_quotes(file) + " is neither a .glb nor a .gltf file";
                  return false;
                }
                o.gltf = file;
                return true;
              });
  line.text("\n"
            "Films of the day (all other values are held; a scene file's time is replaced by\n"
            "the film's, and --time is refused beside a film):\n");
  line.option("from", OptionTakes::VALUE,
              "  --from H --to H   the stretch of the day, 0 to 24 (defaults 0 and 24); when\n"
              "                    --to is less than --from the film runs past midnight (22\n"
              "                    to 4 is a night)\n",
              output(film("from", hour("from", o.from, facts.texts.from))));
  line.option("to", OptionTakes::VALUE, "", output(film("to", hour("to", o.to, facts.texts.to))));
  line.option("step", OptionTakes::VALUE,
              "  --step H          hours between frames (default " + exact_text(static_cast<float>(DEFAULT_STEP)) +
                  "), or\n",
              output(film("step", [&o, &facts](const std::string& value, std::string& error) {
                facts.step_given = true;
                facts.texts.step = value;
                double d = 0;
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
              })));
  line.option("frames", OptionTakes::VALUE,
              "  --frames N        N frames spread evenly from --from to --to, both included\n",
              output(film("frames", whole_number("frames", 1, MAX_FILM_FRAMES, o.frames))));
  line.option("frame-ms", OptionTakes::VALUE,
              "  --frame-ms MS     how long each frame shows, 1 to " + std::to_string(kMaxFrameMs) + " ms (default " +
                  std::to_string(DEFAULT_FRAME_MS) + ")\n",
              output(film_only("frame-ms", [&o, &facts](const std::string& value, std::string& error) {
                facts.frame_ms_given = true;
                return whole_number("frame-ms", 1, kMaxFrameMs, o.frame_ms)(value, error);
              })));
  line.option("quality", OptionTakes::VALUE,
              "  --quality Q       lossy WebP at quality 0 to 100 (default lossless)\n",
              output(film_only("quality", whole_number("quality", 0, 100, o.quality))));
  line.option("frames-dir", OptionTakes::VALUE,
              "  --frames-dir DIR  also write each frame as a numbered PNG, front-0001.png, ...\n",
              output(film_only("frames-dir", folder("frames-dir", o.frames_dir))));
  line.text("  A film has at most " + std::to_string(MAX_FILM_FRAMES) +
            " frames.\n"
            "\n"
            "The scene graph, as the viewer's \"Scene Graph\" window shows it (--outline):\n");
  line.option("highlight", OptionTakes::VALUE,
              "  --highlight NODE  light up what NODE's routine draws, and fainter what its\n"
              "                    children draw, over the pictures or films; NODE is one of\n" +
                  node_list_lines(),
              output([&o](const std::string& value, std::string& error) {
                o.highlight = routine_named(value);
                if (!o.highlight.empty()) return true;
                error = "--highlight: " + in_quotes(value) + " is not a node of the scene graph; the nodes are " +
                        listed(scene_routine_names());
                return false;
              }));
  line.option("walk", OptionTakes::NOTHING,
              "  --walk            a film of the walk through the scene graph (walk.webp): one\n"
              "                    frame a step, from the sky alone to the whole scene, the\n"
              "                    three views side by side over the line that says where the\n"
              "                    walk is (" + std::to_string(DEFAULT_WALK_FRAME_MS) +
                  " ms a frame unless --frame-ms)\n",
              output([&o](const std::string&, std::string&) {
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
  line.text("\n"
            "--time is the hour of the scene's day: the sun is highest at 14 and lowest at 2,\n"
            "and the lamp is lit before the light-off time and after the light-on time.\n"
            "--sun-speed and --moving-sun drive the running viewer's clock; a picture or film\n"
            "is not changed by them.\n"
            "\n"
            "Exit status: 0 written; 1 the display or a file failed; 2 bad input (nothing\n"
            "written).\n");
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
  switch (snapshot_command_line(scene, options, facts).read(argc, argv, error)) {
    case CommandLineRead::BAD:
      return false;
    case CommandLineRead::HELP:
      options.help = true;
      return true;
    case CommandLineRead::READ:
      break;
  }
  options.render = (options.save_scene.empty() && options.gltf.empty()) || facts.output_given;
  options.scene = scene_with_values(scene, facts.scene, start_up_scene(scene));
  return check_film(options, facts, error);
}

std::string usage_text(const std::vector<SceneOption>& scene) {
  SnapshotOptions options;
  LineFacts facts;
  return snapshot_command_line(scene, options, facts).help();
}
