// window_system.h - the toolkit's one seam to a window system: the windows it opens, their
// redraws, input, cursor and key repeat, timers, the idle function, the screen's size, and how
// a panel's Dear ImGui frame reaches the screen. Everything of glui/ that needs a window goes
// through these calls and nothing else, so that one toolkit runs on any system that provides
// them; the control tree (glui/glui.h's classes) needs none of them.
//
// Backends (exactly one is linked into a program that opens panels), each a GLUT: what is plain
// GLUT on both (opening a window with its callbacks, redisplays, timers, ...) is written once in
// glui/window_system_glut.cpp, linked with either.
//  [X] glui/window_system.cpp, the desktop's: freeglut windows on X11, drawn with Dear ImGui's
//      OpenGL 2 renderer. Shift+Tab, which X turns into a key with no text, is bound back to Tab
//      with Shift held.
//  [X] glui/window_system_page.cpp, the page's (the browser build): one canvas a window, drawn
//      with Dear ImGui's OpenGL 3 (WebGL 2) renderer; a panel drawn at the screen's density shows
//      one canvas pixel to one of the screen's.
// What a backend does not do: feed Dear ImGui. The toolkit queues the input it is handed and
// writes Dear ImGui's io itself (input_queue.cpp), so no platform backend of Dear ImGui
// (imgui_impl_glut and the like) is needed on either side.
//
// The numbers are GLUT's own (the toolkit's interface speaks GLUT's terms: GLUI::mouse takes
// GLUT_LEFT_BUTTON and GLUT_DOWN), so a GLUT backend hands them through unchanged and a program
// may keep writing GLUT's names; window_system.cpp checks each against freeglut's header.
//
// The viewer's own start-up sequence and the callbacks whose GLUT calls are part of what they do
// (the views' display, refresh and idle passes) call GLUT by its standard names, not this seam.
#pragma once

struct ImDrawData;

namespace glui_ws {

// Mouse buttons (the wheel comes as a press and a release of button 4 up or 5 down per notch)
// and their states.
constexpr int kLeftButton = 0, kMiddleButton = 1, kRightButton = 2;
constexpr int kWheelUp = 3, kWheelDown = 4;
constexpr int kDown = 0, kUp = 1;

// Modifier bits, as modifiers() gives them.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

// Special keys (the special callback's key).
constexpr int kKeyLeft = 100, kKeyUp = 101, kKeyRight = 102, kKeyDown = 103;
constexpr int kKeyPageUp = 104, kKeyPageDown = 105, kKeyHome = 106, kKeyEnd = 107;
constexpr int kKeyInsert = 108, kKeyDelete = 111;

// Cursors a panel shows.
constexpr int kCursorLeftArrow = 1, kCursorCycle = 5, kCursorCrosshair = 9;
constexpr int kCursorUpDown = 10, kCursorLeftRight = 11;

// A window's callbacks; any may be nullptr. Each runs with its window current. Keys come as
// GLUT gives them: a character (Ctrl+letter as its control code, Enter '\r', Tab '\t', Escape 27,
// Backspace 8, Delete 127) or a special key; x and y are window pixels, origin top left.
struct WindowCallbacks {
  void (*display)() = nullptr;
  void (*reshape)(int width, int height) = nullptr;
  void (*mouse)(int button, int state, int x, int y) = nullptr;
  void (*motion)(int x, int y) = nullptr;  // with a button held or not
  void (*keyboard)(unsigned char key, int x, int y) = nullptr;
  void (*keyboard_up)(unsigned char key, int x, int y) = nullptr;
  void (*special)(int key, int x, int y) = nullptr;
  void (*pointer_left)() = nullptr;  // the pointer left the window
};

// [SECTION] Windows

// Opens a top-level, double-buffered RGB window titled title, width x height, at (x, y) on the
// screen (the system's own placement where x or y < 0), with its callbacks; returns its id
// (never 0). The new window is current afterwards; the settings a program made for the windows
// it opens itself (GLUT's initial display mode, position and size) are left as they were.
int create_window(const char* title, int x, int y, int width, int height,
                  const WindowCallbacks& callbacks);
// The current window's id, 0 for none; and making another one current (with its GL context).
int current_window();
void set_current_window(int window);
// Asks for the window's display callback to run once, soon; many asks before it runs make one.
void post_redisplay(int window);
// Asks for the current window to be resized; its reshape callback brings the size it got.
void resize_current_window(int width, int height);
// Says that window's contents are drawn scale times as large as on a 96-dpi screen (text and
// spacing at the screen's density, glui_screen_scale), so that it takes the room it takes at 96
// dpi: a page shows each of its pixels as 1/scale of a CSS pixel; a desktop window's pixels are
// the screen's own already.
void set_window_scale(int window, float scale);
// Where the current window's right edge stands on the screen, in the units create_window places
// windows in: its x and its width, on a page the width it takes there (its pixels over the scale
// set_window_scale gave it), not its count of pixels.
int current_window_right();
// Shows what was drawn into the current window.
void swap_buffers();
// The pointer's shape over the current window (one of the kCursor values).
void set_cursor(int cursor);

// [SECTION] Input

// The modifier keys held, as bits; valid inside a mouse or key callback.
int modifiers();
// Whether held keys repeat their key callbacks, for the whole program.
void ignore_key_repeat(bool ignore);

// [SECTION] The loop

// f runs on every pass of the loop with nothing else to do (nullptr: none).
void set_idle_function(void (*f)());
// f(value) runs once, about ms milliseconds from now.
void add_timer(unsigned ms, void (*f)(int value), int value);
// The screen's size in pixels and in millimetres (0 where it is not known); a page's pixels are
// its device pixels.
int screen_width();
int screen_height();
int screen_width_mm();

// [SECTION] Drawing a panel's frame

// Dear ImGui's renderer for the current window: set up once per panel context (with that
// context current), told of each frame before ImGui::NewFrame, and handed the frame's draw data
// after ImGui::Render, drawn over the window cleared to red, green, blue.
void renderer_init();
void renderer_new_frame();
void renderer_draw(ImDrawData* data, int width, int height, float red, float green, float blue);

}  // namespace glui_ws
