// private_display.h - an X display for GLUT where there is none: a private Xvfb server,
// started on demand and stopped when the program ends, however it ends.
#pragma once

#include <string>

// If DISPLAY is unset or empty, or names a display that cannot be opened, starts Xvfb on a
// free display and points DISPLAY at it; a display that could not be opened is reported on
// stderr in one line. Returns false with a one-line message in error when no server could
// be started.
bool ensure_display(std::string& error);

// Stops the private server, if one was started; safe to call more than once.
void stop_private_display();
