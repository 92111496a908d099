// outline_view.h - the "Scene Graph" window's state and layout, apart from any window system:
// which node the pointer or the keyboard's focus lights up, the step-by-step walk, and where the
// rows and buttons lie. The window (app/outline_window.cpp) feeds it events and draws from it.
#pragma once

#include <string>
#include <vector>

struct OutlineRect {
  int x, y, w, h;  // pixels from the window's top left
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

enum OutlineButton { OUTLINE_STEP_MODE, OUTLINE_PREVIOUS, OUTLINE_NEXT, OUTLINE_PLAY, OUTLINE_BUTTONS };

// The buttons' labels, in OutlineButton order ("Play" reads "Pause" while playing).
extern const char* const OUTLINE_BUTTON_LABELS[OUTLINE_BUTTONS];

struct OutlineLayout {
  std::vector<OutlineRect> rows;  // one a node, in the walk's order
  OutlineRect buttons[OUTLINE_BUTTONS];
  int step_line_y;  // baseline of the line that says where the walk stands
  int details_y;    // top of the selected node's matrices and state
};

// The pixel sizes the window is drawn with.
constexpr int kOutlineMargin = 10;
constexpr int kOutlineRowHeight = 20;
constexpr int kOutlineIndent = 18;
constexpr int kOutlineWidth = 560;
constexpr int kOutlineHeight = 720;

// Rows for nodes at the given depths (the walk's order), then the buttons, the step line and
// the details below them.
OutlineLayout outline_layout(const std::vector<int>& depths);

struct OutlineState {
  int hovered = -1;  // the row under the pointer, -1 for none
  int focused = -1;  // the row the keyboard or a click chose, -1 for none
  bool stepping = false;
  int step = 0;      // while stepping: how many of the walk's nodes draw (0 .. node count)
  bool playing = false;

  // The node the views light up: the pointer's, else the focus's; -1 for none.
  int lit() const { return hovered >= 0 ? hovered : focused; }
  // How many of count nodes the views draw: all unless stepping.
  int drawn(int count) const { return stepping ? step : count; }
};

// The keys the window reads, apart from GLUT's codes.
enum OutlineKey { OUTLINE_KEY_UP, OUTLINE_KEY_DOWN, OUTLINE_KEY_LEFT, OUTLINE_KEY_RIGHT, OUTLINE_KEY_HOME,
                  OUTLINE_KEY_END, OUTLINE_KEY_SPACE, OUTLINE_KEY_STEP, OUTLINE_KEY_ESCAPE };

// The pointer at (x, y): which row it is on. Says whether anything the views show changed.
bool outline_hover(OutlineState& s, const OutlineLayout& layout, int x, int y);
// The pointer left the window.
bool outline_leave(OutlineState& s);
// A click at (x, y) of a walk of count nodes: a row takes the focus (its second click lets it
// go), a button acts.
bool outline_click(OutlineState& s, const OutlineLayout& layout, int x, int y, int count);
// A key: Up and Down move the focus, Left and Right step the walk (turning step mode on), Home
// and End go to its ends, Space plays or pauses, S turns step mode on or off, Escape lets the
// focus go.
bool outline_key(OutlineState& s, OutlineKey key, int count);
// One beat of play: the next step; play stops at the walk's end.
bool outline_play_beat(OutlineState& s, int count);
