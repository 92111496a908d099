// scene_file.h - scene files: plain text, one "name = value" line per option (names as on
// the command line without "--"), "#" comments and blank lines allowed.
#pragma once

#include <string>

#include "options/scene_options.h"

// The largest scene file read, and the longest line: far beyond any real scene (a complete
// one is about 5 kB), small enough that a wrong file is refused at once.
constexpr size_t SCENE_FILE_MAX = 1 << 20;
constexpr size_t SCENE_LINE_MAX = 4096;

// Reads a scene file's text over values (lines not given keep their values; a UTF-8
// byte-order mark before the first line is skipped). At the first bad line returns false with
// "FILE:LINE: reason" in error; values may then be partly changed.
bool read_scene_text(const std::string& text, const std::string& file, const std::vector<SceneOption>& options,
                     SceneValues& values, std::string& error);

// Reads the file at path over values as read_scene_text does, line by line as it arrives;
// "FILE: reason" when it cannot be read (a read error included) or is over SCENE_FILE_MAX.
bool read_scene_file(const std::string& path, const std::vector<SceneOption>& options, SceneValues& values,
                     std::string& error);

// The complete scene as a file: every option, grouped by rollout, each with a comment
// naming its control and its range.
std::string scene_file_text(const std::vector<SceneOption>& options, const SceneValues& values);
// The same for the options' values in scene.
std::string scene_file_text(const std::vector<SceneOption>& options, const Scene& scene);
