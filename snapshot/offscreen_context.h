// offscreen_context.h - the one GL context the offscreen views draw in: Mesa's surfaceless EGL
// platform, desktop OpenGL with the compatibility profile, no window, no surface and no X
// server; and the viewer's start-up without windows around it.
#pragma once

#include <string>

// Makes the offscreen context current on this thread, creating it the first time. False with
// a one-line reason in error when EGL gives no such context (no surfaceless platform, no
// desktop OpenGL, no compatibility profile).
bool use_offscreen_context(std::string& error);

// A GL entry point of the offscreen context's driver, or nullptr.
void* offscreen_proc_address(const char* name);

// The viewer's start-up as teaparty-snapshot needs it, in the viewer's order with no GLUT:
// the quadric, the offscreen context in place of GLUT and its windows, the scene graph, the
// view windows' GL state (set once: every view draws in the one context) and, where the viewer
// builds its "Control" panel, the panel's start values given to the variables its controls are
// bound to (read from the options, so there is no panel, no Dear ImGui context and no font).
// False with a one-line reason in error when there is no context to draw in.
bool start_up_offscreen(std::string& error);
