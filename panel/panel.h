// panel.h - builds every control of the "Control" window, and their tooltips.
#pragma once

class GLUI;

// Builds the whole panel into window: the viewer's glui at start-up, or a detached panel
// (GLUI_Master.create_detached_glui) that the scene's options are read from.
void build_control_panel(GLUI* window);
// Gives every control of the built panel its tooltip (what it changes, its unit and range);
// returns how many texts found no control (each also reported on stderr).
int attach_panel_tooltips(GLUI* panel);
