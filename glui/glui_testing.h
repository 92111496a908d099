// glui_testing.h - acting on a panel as a user would, without a display: for tests.
//
// A headless panel (GLUI_Master.create_headless_glui) runs a frame only when asked. These helpers
// queue GLUT-style input (glui/window_system.h's numbers) on it (the same queue the panel window's callbacks fill) and run frames
// until the panel is quiet, so every press, move and release goes through the real path: one
// state change per frame, as Dear ImGui needs it. Rectangles come from GLUI_Control::rect()
// (and the spinner's step_down_rect() / step_up_rect()) after at least one frame.
//
//   GLUI* g = GLUI_Master.create_headless_glui("test");
//   GLUI_Spinner* s = new GLUI_Spinner(g, "Time", &t);
//   glui_testing::settle(g);                       // lay out: rectangles exist from here on
//   glui_testing::type_into(g, s, "12.5\r");       // click the field, type, Enter applies
//   glui_testing::drag(g, pad->rect(), 30, 0);      // 30 pixels right from the pad's centre
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "glui/glui.h"
#include "glui/window_system.h"

namespace glui_testing {

// Runs frames until no input is queued and the panel wants no further frame (at most max_frames;
// a step arrow held down wants frames until released); returns how many ran. Each frame advances
// the panel's clock by 1/60 s.
inline int settle(GLUI* g, int max_frames = 100) {
  int n = 0;
  do {
    g->run_frame(1.0f / 60.0f);
    ++n;
  } while (g->wants_frame() && n < max_frames);
  return n;
}

// Runs n frames (the mouse resting), e.g. to let time pass before a release.
inline void wait_frames(GLUI* g, int n) {
  for (int i = 0; i < n; ++i) g->run_frame(1.0f / 60.0f);
}

inline int px(float v) { return static_cast<int>(std::lround(v)); }

// Moves the mouse to (x, y) and runs the frame that sees it.
inline void move_to(GLUI* g, float x, float y) {
  g->motion(px(x), px(y));
  settle(g);
}

// Presses or releases a mouse button where the mouse is now.
inline void press(GLUI* g, float x, float y, int button = glui_ws::kLeftButton) {
  g->mouse(button, glui_ws::kDown, px(x), px(y));
  settle(g);
}
inline void release(GLUI* g, float x, float y, int button = glui_ws::kLeftButton) {
  g->mouse(button, glui_ws::kUp, px(x), px(y));
  settle(g);
}

// A click: move, press and release queued together, as a fast click arrives between two frames.
inline void click(GLUI* g, float x, float y) {
  g->motion(px(x), px(y));
  g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(x), px(y));
  g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(x), px(y));
  settle(g);
}
inline void click(GLUI* g, const GLUI_Rect& r) { click(g, r.center_x(), r.center_y()); }

// A left-button drag from (x, y) by (dx, dy) pixels in `steps` equal moves, one frame each. The
// release follows the last move at once (a release while moving) unless rest_frames > 0, in which
// case the mouse rests that many frames first.
inline void drag(GLUI* g, float x, float y, float dx, float dy, int steps = 4, int rest_frames = 0) {
  move_to(g, x, y);
  press(g, x, y);
  for (int i = 1; i <= steps; ++i) move_to(g, x + dx * i / steps, y + dy * i / steps);
  wait_frames(g, rest_frames);
  release(g, x + dx, y + dy);
}
inline void drag(GLUI* g, const GLUI_Rect& from, float dx, float dy, int steps = 4,
                 int rest_frames = 0) {
  drag(g, from.center_x(), from.center_y(), dx, dy, steps, rest_frames);
}

// Types text as key presses: '\r' or '\n' is Enter, '\b' Backspace, '\t' Tab, '\x1b' Escape.
inline void type(GLUI* g, const char* text) {
  for (const char* c = text; *c; ++c) g->keyboard(static_cast<unsigned char>(*c));
  settle(g);
}

// Clicks a spinner's value field (which turns it into a text box, all selected) and types text.
inline void type_into(GLUI* g, GLUI_Spinner* s, const char* text) {
  click(g, s->rect());
  type(g, text);
}

// The control labelled label inside the one labelled parent ("" for the window itself), or null.
inline GLUI_Control* find_control(const GLUI* g, const char* label, const char* parent) {
  return g->control_labelled(parent, label);
}

// A "Rotate" ball's live matrix for a test, the identity, that lives as long as the process:
// panels do, and every pass of the idle work reads the live matrix of every panel's ball,
// spinning or not, so a matrix on a finished test's stack would be read after it is gone.
inline float* lasting_matrix() {
  return new float[16]{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Stops every "Rotate" ball of the panel that is still spinning, as a user does: a click on the
// ball (a press stops a spin). A button still held is let go first; rollouts closed around a
// ball are opened for the click, and the panel is made tall enough to show it, then both are
// put back. Panels live as long as the process, so a test that sets a ball spinning calls this
// before it ends. Returns whether every ball of the panel is still.
inline bool stop_spinning(GLUI* g) {
  for (GLUI_Control* c : g->controls()) {
    if (c->kind() != GLUI_KIND_ROTATION || !static_cast<GLUI_Rotation*>(c)->is_spinning()) continue;
    // Every button: one held down since a press outside the panel keeps Dear ImGui from
    // hovering anything, so the click below would not reach the ball.
    for (int button : {glui_ws::kLeftButton, glui_ws::kMiddleButton, glui_ws::kRightButton})
      g->mouse(button, glui_ws::kUp, 0, 0);
    std::vector<GLUI_Rollout*> opened;
    for (GLUI_Control* p = c->parent_control(); p; p = p->parent_control()) {
      auto* r = static_cast<GLUI_Rollout*>(p);
      if (!r->is_open()) opened.push_back(r);
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->open();
    settle(g);
    const int w = g->width(), h = g->height();
    if (g->content_height() > h) {
      g->reshape(w, g->content_height());
      settle(g);
    }
    click(g, c->rect());
    for (GLUI_Rollout* r : opened) r->close();
    g->reshape(w, h);
    settle(g);
  }
  for (GLUI_Control* c : g->controls())
    if (c->kind() == GLUI_KIND_ROTATION && static_cast<GLUI_Rotation*>(c)->is_spinning()) return false;
  return true;
}

}  // namespace glui_testing
