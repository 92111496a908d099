// scene_file.h - scene files: plain text, one "name = value" line per option (names as on
// the command line without "--"), "#" comments and blank lines allowed.
#pragma once

#include <string>

#include "options/scene_options.h"

// Reads a scene file's text over values (lines not given keep their values). On a bad line
// returns false with "FILE:LINE: reason" in error; values may then be partly changed.
bool read_scene_text(const std::string& text, const std::string& file, const std::vector<SceneOption>& options,
                     SceneValues& values, std::string& error);

// Reads the file at path over values; "FILE: reason" when it cannot be read.
bool read_scene_file(const std::string& path, const std::vector<SceneOption>& options, SceneValues& values,
                     std::string& error);

// The complete scene as a file: every option, grouped by rollout, each with a comment
// naming its control and its range.
std::string scene_file_text(const std::vector<SceneOption>& options, const SceneValues& values);
