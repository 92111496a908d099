// scene_arguments.h - the scene's part of a command line, read the same way by every program
// that takes it: "--NAME VALUE" or "--NAME=VALUE" for a value control, "--NAME" alone or
// "--NAME=0|1" for a checkbox, and "--scene FILE", whose values count as given where it stands
// (so options after it win, options before it lose).
#pragma once

#include <string>
#include <vector>

#include "options/scene_options.h"

enum class SceneArgument {
  OTHER,  // not the scene's: nothing read, i unchanged
  READ,   // read into values; i is on the argument's last word
  BAD,    // refused: error holds the one-line reason
};

// Reads argv[i] (and the value word after it, if it takes one) as the scene's.
SceneArgument read_scene_argument(int argc, char** argv, int& i, const std::vector<SceneOption>& scene,
                                  SceneValues& values, std::string& error);

// The value of an option named "--NAME" at argv[i]: after '=' in the same word, or the next word
// (a word that starts with "--" is another option, not a value). Moves i past a separate value.
// False with "--NAME needs a value" when there is none.
bool option_value(int argc, char** argv, int& i, const std::string& name, std::string& value, std::string& error);

// True when the word has an option's form, "--NAME"; otherwise false with the one-line reason
// both programs give (a word without dashes, a single dash, or "--" alone).
bool option_word(const std::string& arg, std::string& error);
