// window_class.h - the X class of the viewer's windows, by which a desktop matches them to the
// menu entry that started them (teaparty.desktop's StartupWMClass) and groups them under its
// icon. GLUT sets none.
#pragma once

// The class name of every viewer window: WM_CLASS "teaparty", "teaparty".
inline constexpr const char* VIEWER_WINDOW_CLASS = "teaparty";

// Gives the three view windows and the panel's window that class (after start_up, before the
// main loop); leaves the current GLUT window as it was. Without an X display, does nothing.
void set_window_class();

// Gives one more GLUT window that class, as it is created (the "Scene Graph" window); it is
// the current window afterwards.
void set_window_class_of(int glut_id);
