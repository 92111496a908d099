// scene_arguments.cpp - the scene's options and scene files as entries of a command line.
#include "cli/scene_arguments.h"

#include "options/scene_file.h"

namespace {

void start_if_empty(const std::vector<SceneOption>& scene, SceneValues& values) {
  if (values.empty()) values = start_values(scene);
}

}  // namespace

void add_scene_options(CommandLine& line, const std::vector<SceneOption>& scene, SceneValues& values,
                       std::function<void(size_t, const std::string&)> given) {
  line.paragraph("Scene: one option per control of the viewer's \"Control\" panel, grouped as its rollouts "
                 "are. The name is the control's label in lower case with dashes (without \"Toggle\"), preceded "
                 "by its rollout's first word where the label is used more than once. Spinners refuse values "
                 "outside their limits; pads take any number. Numbers are decimal.");
  // The longest names put their words on a line of their own.
  line.column(34);
  std::string group = "\n";
  for (size_t i = 0; i < scene.size(); ++i) {
    const SceneOption& o = scene[i];
    if (o.group != group) {
      group = o.group;
      line.text("\n " + (group.empty() ? std::string("Control") : group) + ":\n");
    }
    const bool checkbox = o.kind == SceneOptionKind::CHECKBOX;
    const OptionTakes takes = checkbox ? OptionTakes::SWITCH : OptionTakes::VALUE;
    const std::string words =
        "\"" + o.label + "\": " + scene_value_range(o) + "; start " + scene_value_text(o, o.start);
    line.option(o.name, takes, checkbox ? "[=0|1]" : scene_value_shape(o), words,
                [&scene, &values, i, given](const std::string& text, std::string& error) {
      if (given) given(i, text);
      start_if_empty(scene, values);
      if (parse_scene_value(scene[i], text, values[i], error)) return true;
      error = "--" + scene[i].name + ": " + error;
      return false;
    });
  }
}

bool read_scene_option(const std::vector<SceneOption>& scene, const std::string& file, SceneValues& values,
                       std::string& error) {
  if (file.empty()) {
    error = "--scene needs a file";
    return false;
  }
  start_if_empty(scene, values);
  return read_scene_file(file, scene, values, error);
}
