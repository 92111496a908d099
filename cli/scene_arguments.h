// scene_arguments.h - the scene's part of a command line, read the same way by every program
// that takes it: one option per value control of the panel ("--NAME VALUE" or "--NAME=VALUE";
// a checkbox is a switch, "--NAME" alone or "--NAME=0|1"), and "--scene FILE", whose values
// count as given where it stands (so options after it win, options before it lose).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "options/scene_options.h"

// Adds an option for each of the scene's options, each read into its place in values, and
// their lines of --help where they stand: what names them, then each under its rollouts'
// heading with what it takes, its control, its range and its start value. values takes the start values
// when the first of them is read, if it is still empty; scene and values must outlive line.
// given, if set, hears each option read from the line (not from a scene file): its index in
// scene and the value as typed.
void add_scene_options(CommandLine& line, const std::vector<SceneOption>& scene, SceneValues& values,
                       std::function<void(size_t, const std::string&)> given = {});

// Reads "--scene FILE": the file's values into values (the start values first, if it is
// still empty); false with the one-line reason.
bool read_scene_option(const std::vector<SceneOption>& scene, const std::string& file, SceneValues& values,
                       std::string& error);
