// scene_options.cpp - the option table read from the panel's control tree, and the values
// of those options as text.
#include "options/scene_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "base/decimal.h"
#include "base/quoted.h"
#include "glui/glui.h"
#include "options/axis_angle.h"
#include "options/numbers.h"
#include "panel/panel.h"
#include "scene/state.h"

namespace {

// Turns the panel's value controls into a table of options, and moves their values between text,
// lists of floats and the scene variables. scene_options builds a headless panel once and has
// options_from_panel read it; the other functions work on the table they are handed. Values run
// parallel to that table by index, so both must come from the same table in the same order.
// parse_scene_value checks text into floats, apply_scene_values writes them through each option's
// live pointer, and live_scene_values reads them back.
std::string dashed_lower(const std::string& text) {
  std::string out;
  for (char c : text) out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string base_name(const std::string& label) {
  const std::string toggle = "Toggle ";
  return dashed_lower(label.rfind(toggle, 0) == 0 ? label.substr(toggle.size()) : label);
}

// Without a blank, find gives npos and substr returns the whole text.
std::string first_word(const std::string& text) { return text.substr(0, text.find(' ')); }

// The width a terminal shows without wrapping lines of its own.
constexpr size_t kHelpWidth = 80;

// text broken at blanks into lines that end by kHelpWidth when they start at column indent, the
// first one already there, the others indented to it; each line ends with a newline.
std::string wrapped(const std::string& text, size_t indent) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && indent + line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line + "\n";
}

// Walks outwards and puts each parent in front, so "Trunk Height" gets "Environment > Park >
// Tree". A control directly in the window gets an empty path, which the help prints as "Control".
std::string rollout_path(const GLUI_Control* c) {
  std::string path;
  for (const GLUI_Control* p = c->parent_control(); p; p = p->parent_control())
    path = p->get_name() + (path.empty() ? "" : " > " + path);
  return path;
}

// A control without a bound variable is left out, because the live pointer is later read and
// written without a null check.
bool is_value_control(const GLUI_Control* c) {
  switch (c->kind()) {
    case GLUI_KIND_SPINNER:
    case GLUI_KIND_TRANSLATION:
    case GLUI_KIND_ROTATION:
    case GLUI_KIND_CHECKBOX:
      return c->live_address() != nullptr;
    default:
      return false;
  }
}

SceneOption option_from_control(const GLUI_Control* c) {
  SceneOption o;
  o.label = c->get_name();
  o.group = rollout_path(c);
  o.live = c->live_address();
  switch (c->kind()) {
    case GLUI_KIND_SPINNER: {
      const auto* s = static_cast<const GLUI_Spinner*>(c);
      o.kind = SceneOptionKind::SPINNER;
      o.count = 1;
      o.low = s->low_limit();
      o.high = s->high_limit();
      o.start = {s->get_float_val()};
      break;
    }
    case GLUI_KIND_TRANSLATION: {
      const auto* t = static_cast<const GLUI_Translation*>(c);
      o.kind = SceneOptionKind::PAD;
      o.count = t->value_count();
      o.speed = t->get_speed();
      for (int i = 0; i < o.count; ++i) o.start.push_back(t->value(i));
      break;
    }
    case GLUI_KIND_ROTATION: {
      const auto* r = static_cast<const GLUI_Rotation*>(c);
      o.kind = SceneOptionKind::ROTATION;
      o.count = 4;
      float m[16];
      r->get_float_array_val(m);
      o.start.assign(m, m + 16);
      break;
    }
    default: {
      o.kind = SceneOptionKind::CHECKBOX;
      o.count = 1;
      o.start = {c->value(0) != 0 ? 1.0f : 0.0f};
      break;
    }
  }
  return o;
}

}  // namespace

// Needs two passes: a name can be settled only when all uses of its label are counted. "Zoom"
// occurs in three rollouts, so they become perspective-zoom, front-zoom and side-zoom, while
// "Time" occurs once and stays time.
std::vector<SceneOption> options_from_panel(const GLUI* panel) {
  std::vector<const GLUI_Control*> controls;
  std::map<std::string, int> uses;
  for (const GLUI_Control* c : panel->controls()) {
    if (!is_value_control(c)) continue;
    controls.push_back(c);
    ++uses[base_name(c->get_name())];
  }
  std::vector<SceneOption> options;
  for (const GLUI_Control* c : controls) {
    SceneOption o = option_from_control(c);
    o.name = base_name(o.label);
    // Only the nearest rollout's first word is added, so controls sharing a label need rollouts
    // that start with different words to get different names.
    if (uses[o.name] > 1 && c->parent_control())
      o.name = dashed_lower(first_word(c->parent_control()->get_name())) + "-" + o.name;
    options.push_back(o);
  }
  return options;
}

std::vector<SceneOption> read_scene_options() {
  // The panel's own calls, into a tree that holds its values to itself and starts from the
  // scene's defaults: what the viewer's panel holds right after start-up, read at any time.
  std::unique_ptr<GLUI> tree(GLUI_Master.create_detached_glui(
      "Control", [](const void* live) { return start_scene().counterpart(live); }));
  build_control_panel(tree.get());
  return options_from_panel(tree.get());
}

const std::vector<SceneOption>& scene_options() {
  static const std::vector<SceneOption> options = read_scene_options();
  return options;
}

SceneValues start_values(const std::vector<SceneOption>& options) {
  SceneValues values;
  for (const SceneOption& o : options) values.push_back(o.start);
  return values;
}

// The match is exact, including case; if a name occurred twice, the first would win.
int find_scene_option(const std::vector<SceneOption>& options, const std::string& name) {
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string scene_value_shape(const SceneOption& o) {
  switch (o.kind) {
    case SceneOptionKind::SPINNER:
      return "X";
    case SceneOptionKind::PAD:
      return o.count == 2 ? "X,Y" : "X";
    case SceneOptionKind::ROTATION:
      return "AXIS_X,AXIS_Y,AXIS_Z,DEGREES";
    default:
      return "0|1";
  }
}

std::string scene_value_range(const SceneOption& o) {
  switch (o.kind) {
    case SceneOptionKind::SPINNER:
      return exact_text(o.low) + " to " + exact_text(o.high);
    case SceneOptionKind::PAD:
      return "any number, " + exact_text(o.speed) + " per pixel dragged";
    case SceneOptionKind::ROTATION:
      return "degrees about an axis in view space (x right, y up, z towards you)";
    default:
      return "0 off, 1 on";
  }
}

bool parse_scene_value(const SceneOption& o, const std::string& text, std::vector<float>& value,
                       std::string& error) {
  std::vector<float> v;
  switch (o.kind) {
    case SceneOptionKind::CHECKBOX:
      if (text != "0" && text != "1") {
        error = in_quotes(text) + " is not 0 or 1";
        return false;
      }
      value = {text == "1" ? 1.0f : 0.0f};
      return true;
    case SceneOptionKind::SPINNER: {
      // Compared in single precision, as the panel holds and clamps the value.
      float f = 0;
      if (!parse_decimal(text, f)) {
        error = in_quotes(text) + " is not a number";
        return false;
      }
      if (!(f >= o.low && f <= o.high)) {
        error = shown(text) + " is outside " + exact_text(o.low) + " to " + exact_text(o.high);
        return false;
      }
      value = {f};
      return true;
    }
    case SceneOptionKind::PAD:
      if (!parse_float_list(text, o.count, o.count == 2 ? "two numbers X,Y" : "one number", v, error)) return false;
      value = v;
      return true;
    default: {
      float m[16];
      if (!parse_rotation(text, m, error)) return false;
      value.assign(m, m + 16);
      return true;
    }
  }
}

std::string scene_value_text(const SceneOption& o, const std::vector<float>& value) {
  if (o.kind == SceneOptionKind::CHECKBOX) return value[0] != 0 ? "1" : "0";
  if (o.kind == SceneOptionKind::ROTATION) return rotation_text(value.data());
  return exact_list(value);
}

Scene scene_with_values(const std::vector<SceneOption>& options, const SceneValues& values, const Scene& base) {
  Scene scene = base;
  for (size_t i = 0; i < options.size() && i < values.size(); ++i) {
    const SceneOption& o = options[i];
    const std::vector<float>& v = values[i];
    void* at = scene.counterpart(o.live);
    if (at == nullptr || v.empty()) continue;
    switch (o.kind) {
      case SceneOptionKind::CHECKBOX:
        *static_cast<int*>(at) = v[0] != 0 ? 1 : 0;
        break;
      default:  // a rotation's 16 floats of its matrix, a pad's or a spinner's numbers
        std::copy(v.begin(), v.begin() + std::min(v.size(), o.start.size()), static_cast<float*>(at));
        break;
    }
  }
  return scene;
}

std::string scene_options_help(const std::vector<SceneOption>& options) {
  std::string text =
      "Scene: one option per control of the viewer's \"Control\" panel, grouped as its\n"
      "rollouts are. The name is the control's label in lower case with dashes (without\n"
      "\"Toggle\"), preceded by its rollout's first word where the label is used more\n"
      "than once. Spinners refuse values outside their limits; pads take any number.\n"
      "Numbers are decimal.\n";
  std::string group = "\n";
  for (const SceneOption& o : options) {
    if (o.group != group) {
      group = o.group;
      text += "\n " + (group.empty() ? std::string("Control") : group) + ":\n";
    }
    std::string left = "  --" + o.name + " " + scene_value_shape(o);
    if (o.kind == SceneOptionKind::CHECKBOX) left = "  --" + o.name + "[=0|1]";
    // Long option names put their description on a line of its own.
    const size_t column = 34;
    text += left.size() < column ? left + std::string(column - left.size(), ' ') : left + "\n" + std::string(column, ' ');
    text += wrapped("\"" + o.label + "\": " + scene_value_range(o) + "; start " + scene_value_text(o, o.start),
                    column);
  }
  return text;
}

SceneValues scene_values_of(const std::vector<SceneOption>& options, const Scene& scene) {
  SceneValues values;
  for (const SceneOption& o : options) {
    const void* at = scene.counterpart(o.live);
    if (at == nullptr) {
      values.push_back(o.start);
      continue;
    }
    switch (o.kind) {
      case SceneOptionKind::CHECKBOX:
        values.push_back({*static_cast<const int*>(at) != 0 ? 1.0f : 0.0f});
        break;
      default: {
        const float* v = static_cast<const float*>(at);
        values.push_back(std::vector<float>(v, v + o.start.size()));
        break;
      }
    }
  }
  return values;
}

Scene start_up_scene(const std::vector<SceneOption>& options) {
  return scene_with_values(options, start_values(options), start_scene());
}
