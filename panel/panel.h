// panel.h - builds every control of the "Control" window inside glui, and their tooltips.
#pragma once

void build_control_panel();
// Gives every control of the built panel its tooltip (what it changes, its unit and range);
// returns how many texts found no control (each also reported on stderr).
int attach_panel_tooltips();
