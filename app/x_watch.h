// x_watch.h - the viewer's guard against X trouble from outside: another client destroying one
// of its windows, an X error, the display's connection lost.
#pragma once

// Installs the guard for the four windows of a started program (after start_up): from then on
// any of those ends the program within a fraction of a second with one line on stderr and
// status 1, and never waits on anything (a window the user closes still ends it with 0).
void watch_x_windows();

// Watches one more window as the four are watched (the "Scene Graph" window, which may open
// before the guard is installed or any time after).
void watch_x_window(int glut_id, const char* title);
