// outline_option.h - the switch that opens the "Scene Graph" window, one entry for both readers
// of it: the viewer's command line (--outline) and the page's address (?outline=1), so that its
// name, grammar, words in --help and messages are the same in both.
// Depends on: cli/command_line.h. Does not: open the window (app/outline_window.h does).
#pragma once

#include "cli/command_line.h"

// "--outline" (or "--outline=1") sets outline, "--outline=0" clears it; any other value is
// refused ("--outline: '2' is not 0 or 1").
void add_outline_option(CommandLine& line, bool& outline);
