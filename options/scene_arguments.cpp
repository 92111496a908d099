// scene_arguments.cpp - one command-line argument read as a scene option or a scene file.
#include "options/scene_arguments.h"

#include "base/quoted.h"
#include "options/scene_file.h"

// Takes the scene's options from a command line, one argument per call. read_scene_argument looks
// the name up in the option table, gets the text of a value through option_value, and then either
// parses it into that option's slot or reads a whole scene file over all the slots. The index i is
// shared with the caller and moves only when the value is a separate word.
bool option_value(int argc, char** argv, int& i, const std::string& name, std::string& value, std::string& error) {
  const std::string arg = argv[i];
  const size_t eq = arg.find('=');
  if (eq != std::string::npos) {
    value = arg.substr(eq + 1);
    return true;
  }
  // A following option is not taken for a value: "--time --wireframe" lacks the time.
  if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
    error = "--" + name + " needs a value";
    return false;
  }
  value = argv[++i];
  return true;
}

SceneArgument read_scene_argument(int argc, char** argv, int& i, const std::vector<SceneOption>& scene,
                                  SceneValues& values, std::string& error) {
  const std::string arg = argv[i];
  if (arg.rfind("--", 0) != 0 || arg.size() == 2) return SceneArgument::OTHER;
  const size_t eq = arg.find('=');
  // In "--time=9" the '=' is at 6, so 6 - 2 = 4 characters from position 2 give "time".
  const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
  const int index = find_scene_option(scene, name);
  // Past this line a negative index can only mean --scene.
  if (index < 0 && name != "scene") return SceneArgument::OTHER;

  std::string value;
  // A checkbox does not take the next word: in "--wireframe 0" the 0 stays behind as an argument
  // of its own.
  if (index >= 0 && scene[index].kind == SceneOptionKind::CHECKBOX) {
    value = eq == std::string::npos ? "1" : arg.substr(eq + 1);  // a switch: on when named alone
  } else if (!option_value(argc, argv, i, name, value, error)) {
    return SceneArgument::BAD;
  }
  if (index < 0) {  // --scene
    if (value.empty()) {
      error = "--scene needs a file";
      return SceneArgument::BAD;
    }
    return read_scene_file(value, scene, values, error) ? SceneArgument::READ : SceneArgument::BAD;
  }
  if (!parse_scene_value(scene[index], value, values[index], error)) {
    error = "--" + name + ": " + error;
    return SceneArgument::BAD;
  }
  return SceneArgument::READ;
}

bool option_word(const std::string& arg, std::string& error) {
  if (arg.empty() || arg[0] != '-') {
    error = "unexpected argument " + in_quotes(arg) + " (options start with --)";
    return false;
  }
  if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
    error = "unknown option " + in_quotes(arg);
    return false;
  }
  return true;
}
