// glui_frame.h - what the controls share while one panel frame is built: the layout columns,
// the callbacks to call once the frame is done, and requests for more frames. Internal to glui/.
#pragma once

#include <utility>
#include <vector>

#include "glui/glui.h"

struct GLUI_FrameState {
  GLUI* glui = nullptr;
  double time = 0;          // Dear ImGui's clock for this frame (seconds)
  float value_x = 0;        // window-local x where widgets start, right of the label column
  float row_right = 0;      // window-local x where a row ends
  float field_width = 0;    // a spinner's value field
  float pad_size = 0;       // a translation pad's side
  float ball_size = 0;      // a rotation ball's diameter
  bool follow_up = false;   // another frame is wanted straight after this one
  bool user_changed = false;  // the user's input changed a value: lay out again before showing
  bool awaiting_focus = false;  // a text box asked for the keyboard; hold typed keys until it has it
  bool focus_arrived = false;   // a text box has the keyboard
  std::vector<std::pair<GLUI_CB, int>> callbacks;  // called in order once the frame is done
  const GLUI_Control* hovered = nullptr;  // the control whose row the pointer is over
};

// The steady clock in seconds, for redraw pacing and spin timing.
double glui_clock();

// Draws a control's label in the label column, vertically centred on a row of the given height,
// and moves the cursor to the widget column on the same line.
void glui_left_label(const char* text, float row_height, const GLUI_FrameState& frame);
