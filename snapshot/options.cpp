// options.cpp - parsing and checking teaparty-snapshot's command line, and applying it to the
// scene state. Parsing is complete before anything acts, so bad input never opens a window.
#include "snapshot/options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scene/state.h"

namespace {

// Limits are the panel's, written as the panel writes them (single precision), so that a
// value the panel accepts at its edge, say a pole width of 0.05, is accepted here too.
const std::vector<ParameterOption> kParameters = {
    {"time", "Time", &sun_time, 0, 24},
    {"light-on-time", "Light On Time", &light_on_time, 0, 24},
    {"light-off-time", "Light Off Time", &light_off_time, 0, 24},
    {"ground-height", "Ground Height", &ground_height, -0.5f, 2.5f},
    {"trunk-height", "Trunk Height", &trunk_height, 1, 5},
    {"trunk-width", "Trunk Width", &trunk_width, 0.2f, 3},
    {"leaves-width", "Leaves Width", &leaves_width, 0.5f, 5, 3},
    {"pole-height", "Pole Height", &pole_height, 1, 9},
    {"pole-width", "Pole Width", &pole_width, 0.05f, 1},
    {"light-width", "Light Width", &light_width, 0.05f, 1.5f},
    {"sun-width", "Sun Width", &sun_width, 1, 15},
    {"sun-distance", "Sun Distance", &sun_distance, 5, 20},
    {"teapot-size", "Teapot Size", &teapot_size, 0.5f, 5},
    {"teacup-size", "Teacup Size", &teacup_size, 0.5f, 5},
    {"teaspoon-size", "Teaspoon Size", &teaspoon_size, 0.5f, 5},
    {"front-zoom", "Front View Control: Zoom", &front_zoom, -5, 5},
    {"side-zoom", "Side View Control: Zoom", &side_zoom, -5, 5},
    {"perspective-zoom", "Perspective View Control: Zoom", &perspective_zoom, -5, 5},
};

const char* const kViewNames[] = {"front", "side", "perspective", "all"};

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string format_limit(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// A whole text that is a number: no blanks, no trailing characters, no "nan" or "inf". A
// number too large for a double comes back infinite, to fail the range check as what it is.
bool parse_number(const std::string& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || (!std::isfinite(v) && errno != ERANGE)) return false;
  out = v;
  return true;
}

// A whole decimal integer text: digits with an optional sign, nothing else.
bool parse_whole(const std::string& text, long& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}

int find_parameter(const std::string& name) {
  for (size_t i = 0; i < kParameters.size(); ++i)
    if (name == kParameters[i].name) return static_cast<int>(i);
  return -1;
}

bool parse_parameter(int index, const std::string& text, SnapshotOptions& options, std::string& error) {
  const ParameterOption& p = kParameters[index];
  const std::string flag = std::string("--") + p.name;
  double d = 0;
  if (!parse_number(text, d)) {
    error = flag + ": " + quoted(text) + " is not a number";
    return false;
  }
  // Compared in single precision, as the panel holds and clamps the value.
  float v = static_cast<float>(d);
  if (!(v >= p.low && v <= p.high)) {
    error = flag + ": " + text + " is outside " + format_limit(p.low) + " to " + format_limit(p.high);
    return false;
  }
  options.values.emplace_back(index, v);
  return true;
}

bool parse_view(const std::string& text, SnapshotOptions& options, std::string& error) {
  for (int v = VIEW_FRONT; v <= VIEW_ALL; ++v) {
    if (text == kViewNames[v]) {
      options.view = static_cast<ViewChoice>(v);
      return true;
    }
  }
  error = "--view: unknown view " + quoted(text) + " (front, side, perspective or all)";
  return false;
}

bool parse_size(const std::string& text, SnapshotOptions& options, std::string& error) {
  long n = 0;
  if (!parse_whole(text, n)) {
    error = "--size: " + quoted(text) + " is not a whole number";
    return false;
  }
  if (n < MIN_SIZE || n > MAX_SIZE) {
    error = "--size: " + text + " is outside " + std::to_string(MIN_SIZE) + " to " + std::to_string(MAX_SIZE);
    return false;
  }
  options.size = static_cast<int>(n);
  return true;
}

}  // namespace

const std::vector<ParameterOption>& parameter_options() { return kParameters; }

const char* view_file_name(int view) {
  static const char* const names[] = {"front.png", "side.png", "perspective.png"};
  return names[view];
}

// Accepts "--name value" and "--name=value"; the last of repeated options wins.
bool parse_options(int argc, char** argv, SnapshotOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    }
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      error = "unexpected argument " + quoted(arg);
      return false;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool inline_value = false;
    size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inline_value = true;
    }

    if (name == "wireframe") {
      if (inline_value) {
        error = "--wireframe takes no value";
        return false;
      }
      options.wireframe = true;
      continue;
    }

    int parameter = find_parameter(name);
    if (parameter < 0 && name != "view" && name != "size" && name != "out") {
      error = "unknown option " + quoted("--" + name);
      return false;
    }
    if (!inline_value) {
      // A following option is not taken for a value: "--time --wireframe" lacks the time.
      if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
        error = "--" + name + " needs a value";
        return false;
      }
      value = argv[++i];
    }

    bool ok = true;
    if (parameter >= 0) {
      ok = parse_parameter(parameter, value, options, error);
    } else if (name == "view") {
      ok = parse_view(value, options, error);
    } else if (name == "size") {
      ok = parse_size(value, options, error);
    } else if (value.empty()) {
      error = "--out needs a folder";
      ok = false;
    } else {
      options.out = value;
    }
    if (!ok) return false;
  }
  return true;
}

std::string usage_text() {
  std::string text =
      "Usage: teaparty-snapshot [OPTION]...\n"
      "Renders teaparty's park scene with the viewer's own routines and writes the Front, Side\n"
      "and Perspective views as PNG files (front.png, side.png, perspective.png) into a folder.\n"
      "Unset parameters keep the values the viewer starts with. Without an X display\n"
      "(DISPLAY unset) it runs on a private Xvfb server of its own.\n"
      "\n"
      "Output:\n"
      "  --view V        front, side, perspective or all (default all)\n"
      "  --size N        width and height of each picture in pixels, " +
      std::to_string(MIN_SIZE) + " to " + std::to_string(MAX_SIZE) + " (default " +
      std::to_string(DEFAULT_SIZE) +
      ")\n"
      "  --out DIR       folder for the pictures, made if missing (default: the current folder)\n"
      "  --wireframe     draw every object in outline, as \"Toggle Wireframe\" does\n"
      "  -h, --help      show this help and exit\n"
      "\n"
      "Scene (each is the panel control named, with the panel's limits):\n";
  for (const ParameterOption& p : kParameters) {
    char line[160];
    std::snprintf(line, sizeof line, "  --%-18s %-32s %s to %s (default %s)\n", (std::string(p.name) + " X").c_str(),
                  (std::string("\"") + p.label + "\"").c_str(), format_limit(p.low).c_str(),
                  format_limit(p.high).c_str(),
                  format_limit(std::isnan(p.panel_start) ? *p.live : p.panel_start).c_str());
    text += line;
  }
  text +=
      "\n"
      "--time is the hour of the scene's day: the sun is highest at 14 and lowest at 2, and the\n"
      "lamp is lit before the light-off time and after the light-on time.\n"
      "\n"
      "Exit status: 0 written; 1 the display or a file failed; 2 bad input (nothing written).\n";
  return text;
}

void apply_options(const SnapshotOptions& options) {
  wireframe = options.wireframe ? 1 : 0;
  for (const auto& [index, value] : options.values) *kParameters[index].live = value;
}
