// viewer_options.h - the viewer's command line: the scene's options and scene files (as
// teaparty-snapshot takes them), --save-dir and --help are the viewer's; X's and GLUT's own
// arguments (-display, -geometry, -sync, ...) go on to glutInit. Checked completely before any
// window opens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "options/scene_options.h"

struct ViewerOptions {
  bool help = false;
  bool check = false;  // --check: the command line and its scene files read, nothing started
  bool outline = false;  // --outline: the "Scene Graph" window opens with the others
  // The scene asked for when any scene option or file was given: the start-up scene with the
  // files' and options' values over it. None otherwise (the viewer then starts exactly as
  // without options).
  std::optional<Scene> scene;
  std::string save_dir = ".";  // where Ctrl+S and Ctrl+P save
  // argv[0] and GLUT's arguments, in their order, for glutInit (null-terminated).
  std::vector<char*> glut_argv;
};

// Parses argv completely (cli/command_line.h reads it); on bad input returns false with a
// one-line message in error. The scene's option table is read only when an argument needs it.
bool parse_viewer_options(int argc, char** argv, ViewerOptions& options, std::string& error);

// The --help text.
std::string viewer_usage_text();
