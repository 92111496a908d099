// scene_options.h - the scene's options, one per value control of the "Control" panel, read
// from the panel's own control tree: names, limits, speeds and start values all come from
// the controls, so a control added to or changed in the panel is an option with no second
// table to keep in step.
//
// Naming: the control's label in lower case, blanks as dashes, a leading "Toggle " dropped
// ("Teapot X" is teapot-x, "Toggle Wireframe" is wireframe). Where a label is used by more
// than one control, the first word of the enclosing rollout's label goes in front
// ("Zoom" in "Front View Control" is front-zoom).
#pragma once

#include <string>
#include <vector>

#include "scene/scene.h"

class GLUI;

enum class SceneOptionKind { SPINNER, PAD, ROTATION, CHECKBOX };

struct SceneOption {
  std::string name;   // option name without the leading "--"
  std::string label;  // the control's label
  std::string group;  // the rollouts holding it, outermost first, joined by " > "
  SceneOptionKind kind;
  int count;          // numbers in a value's text: 1; 2 for an XY pad (X,Y); 4 for a rotation
  float low = 0, high = 0;  // a spinner's limits: values outside are refused, not clamped
  float speed = 0;          // a pad's change per pixel dragged, for --help
  std::vector<float> start; // the value the panel starts with, as SceneValues hold it
  void* live;               // the bound scene variable
};

// One value per option, in the order of scene_options(), as its scene variable holds it: a
// checkbox as 0 or 1, a rotation as the 16 floats of its column-major matrix (written and read
// as axis x, y, z and degrees, the matrix coming back bit for bit).
using SceneValues = std::vector<std::vector<float>>;

// The options of the panel given (built and laid out or not), in the panel's order.
std::vector<SceneOption> options_from_panel(const GLUI* panel);

// The options of the real panel, read afresh: the panel is built by its own calls into a
// detached panel (no window, no Dear ImGui context, no font) whose controls start from the
// scene's defaults and never write the scene's variables. Reading changes no global, and gives
// the same table whatever the scene holds now; start values are those the viewer's panel has
// right after start-up.
std::vector<SceneOption> read_scene_options();

// read_scene_options(), read once on first use and kept.
const std::vector<SceneOption>& scene_options();

// Every option at its start value.
SceneValues start_values(const std::vector<SceneOption>& options);

// Index of the option with that name, or -1.
int find_scene_option(const std::vector<SceneOption>& options, const std::string& name);

// Reads text as a value of option o ("3.3", "0.5,-1", "0,1,0,30", "1"); on failure says why,
// without the option's name, in error.
bool parse_scene_value(const SceneOption& o, const std::string& text, std::vector<float>& value,
                       std::string& error);

// The value as parse_scene_value reads it back, bit for bit.
std::string scene_value_text(const SceneOption& o, const std::vector<float>& value);

// What the option takes ("X", "X,Y", "AXIS_X,AXIS_Y,AXIS_Z,DEGREES", "0|1") and its range or
// speed, for --help and scene files.
std::string scene_value_shape(const SceneOption& o);
std::string scene_value_range(const SceneOption& o);

// The options for --help: what names them, then one line each under its rollouts' heading, with
// what it takes, its control, its range and its start value.
std::string scene_options_help(const std::vector<SceneOption>& options);

// The scene base with the values in the members the options are bound to (a checkbox's as 0 or
// 1); every other member as base has it.
Scene scene_with_values(const std::vector<SceneOption>& options, const SceneValues& values, const Scene& base);

// The options' values as scene holds them, as scene_with_values writes them back.
SceneValues scene_values_of(const std::vector<SceneOption>& options, const Scene& scene);

// The scene as the viewer holds it right after start-up, its panel built: the scene as it
// starts with every option at its start value (the panel gives "Leaves Width" 3).
Scene start_up_scene(const std::vector<SceneOption>& options);
