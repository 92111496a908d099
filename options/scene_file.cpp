// scene_file.cpp - reading and writing scene files.
#include "options/scene_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "options/numbers.h"

bool read_scene_text(const std::string& text, const std::string& file, const std::vector<SceneOption>& options,
                     SceneValues& values, std::string& error) {
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = file + ":" + std::to_string(number) + ": ";
    size_t hash = line.find('#');
    std::string content = trimmed(line.substr(0, hash));
    if (content.empty()) continue;
    size_t eq = content.find('=');
    if (eq == std::string::npos) {
      error = where + "'" + content + "' is not a 'name = value' line";
      return false;
    }
    std::string name = trimmed(content.substr(0, eq));
    std::string value = trimmed(content.substr(eq + 1));
    int index = find_scene_option(options, name);
    if (index < 0) {
      error = where + "unknown name '" + name + "'" +
              (name.rfind("--", 0) == 0 ? " (names are written without the leading --)" : "");
      return false;
    }
    std::string reason;
    if (!parse_scene_value(options[index], value, values[index], reason)) {
      error = where + name + ": " + reason;
      return false;
    }
  }
  return true;
}

bool read_scene_file(const std::string& path, const std::vector<SceneOption>& options, SceneValues& values,
                     std::string& error) {
  // A folder opens and reads as empty on Linux, which would pass for a file with no lines.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": cannot read it: it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read it: " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot read it: " + std::strerror(errno);
    return false;
  }
  return read_scene_text(text.str(), path, options, values, error);
}

std::string scene_file_text(const std::vector<SceneOption>& options, const SceneValues& values) {
  std::string text =
      "# A teaparty scene: every value of the \"Control\" panel, one 'name = value' per line.\n"
      "# Render it with: teaparty-snapshot --scene FILE (options after --scene win over it).\n";
  std::string group = "\n";
  for (size_t i = 0; i < options.size(); ++i) {
    const SceneOption& o = options[i];
    if (o.group != group) {
      group = o.group;
      text += "\n# [" + (group.empty() ? std::string("Control") : group) + "]\n";
    }
    text += "# \"" + o.label + "\": " + scene_value_shape(o) + ", " + scene_value_range(o) + "\n";
    text += o.name + " = " + scene_value_text(o, values[i]) + "\n";
  }
  return text;
}
