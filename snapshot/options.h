// options.h - teaparty-snapshot's command line: what it accepts, the limits it holds values
// to (the "Control" panel's own spinner limits), and how a parsed line is applied to the scene.
#pragma once

#include <cmath>
#include <string>
#include <vector>

// A scene parameter that the command line can set, bound to its scene-state global.
struct ParameterOption {
  const char* name;   // option name without the leading "--"
  const char* label;  // the panel control it stands for, for --help
  float* live;        // the scene-state global it sets
  float low, high;    // the panel's limits; values outside are refused, not clamped
  float panel_start = NAN;  // the start value the panel gives it, where that differs from the default
};

// Every scene parameter option, in the order --help lists them.
const std::vector<ParameterOption>& parameter_options();

enum ViewChoice { VIEW_FRONT = 0, VIEW_SIDE = 1, VIEW_PERSPECTIVE = 2, VIEW_ALL = 3 };

// The default picture size: the viewer's own window size.
constexpr int DEFAULT_SIZE = 400;
constexpr int MIN_SIZE = 16;
constexpr int MAX_SIZE = 4096;

struct SnapshotOptions {
  bool help = false;
  bool wireframe = false;
  ViewChoice view = VIEW_ALL;
  int size = DEFAULT_SIZE;
  std::string out = ".";
  // Parameters given, as (index into parameter_options(), value), in command-line order.
  std::vector<std::pair<int, float>> values;
};

// Parses argv (argv[0] is the program) completely; on bad input returns false with a
// one-line message in error and touches nothing else.
bool parse_options(int argc, char** argv, SnapshotOptions& options, std::string& error);

// The --help text.
std::string usage_text();

// Writes the parsed values into the scene state; called after start-up so that they win over
// the panel's start values.
void apply_options(const SnapshotOptions& options);

// File name, without folder, of the picture of a view ("front.png", ...).
const char* view_file_name(int view);
