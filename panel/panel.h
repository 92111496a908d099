// panel.h - builds every control of the "Control" window inside glui.
#pragma once

void build_control_panel();
