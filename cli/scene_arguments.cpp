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
  line.text(scene_options_help(scene));
  for (size_t i = 0; i < scene.size(); ++i) {
    const OptionTakes takes = scene[i].kind == SceneOptionKind::CHECKBOX ? OptionTakes::SWITCH : OptionTakes::VALUE;
    line.option(scene[i].name, takes, "", [&scene, &values, i, given](const std::string& text, std::string& error) {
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
