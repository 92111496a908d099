// glui_frame.h - what the controls share while one panel frame is built: the layout columns,
// the callbacks to call once the frame is done, and requests for more frames. Internal to glui/.
#pragma once

#include <utility>
#include <vector>

#include <imgui.h>

#include "glui/glui.h"

struct GLUI_FrameState {
  GLUI* glui = nullptr;
  double time = 0;          // Dear ImGui's clock for this frame (seconds)
  float scale = 1;          // text and spacing over their size on a 96-dpi screen
  float label_x = 0;        // window-local x of the labels column, one for every rollout
  float value_x = 0;        // window-local x of the values column, right of the labels
  float row_right = 0;      // window-local x where a row ends
  float field_width = 0;    // a value box: a spinner's field, a pad's numbers
  float gap = 0;            // between the parts of a row (field, arrows, pad)
  float pad_size = 0;       // a translation pad's side
  float ball_size = 0;      // a rotation ball's diameter
  int cursor = -1;          // the GLUT cursor the pointer asks for (-1: the ordinary arrow)
  bool follow_up = false;   // another frame is wanted straight after this one
  bool user_changed = false;  // the user's input changed a value: lay out again before showing
  bool awaiting_focus = false;  // a text box asked for the keyboard; hold typed keys until it has it
  bool focus_arrived = false;   // a text box has the keyboard
  std::vector<std::pair<GLUI_CB, int>> callbacks;  // called in order once the frame is done
  int band_channels = 0;    // draw-list channels: one per rollout depth for bands, then the rest
  float inset_right = 0;    // how far a nested rollout stands in from its parent's right edge
  const GLUI_Control* hovered = nullptr;  // the control whose row the pointer is over
  GLUI_Rect hovered_row;                  // ... and that row
  bool typing = false;  // a field is being typed into: no tooltip shows meanwhile
  // Frame-clock seconds until something on the panel changes by itself (a tooltip shows, a note
  // goes), with no input; -1: nothing will.
  double wake_in = -1;
  void wake_after(double seconds) {
    if (wake_in < 0 || seconds < wake_in) wake_in = seconds;
  }
  // The control the left button's press and release of this frame were both made on, each in
  // the layout on screen when it was made; a control that acts on a click (a button, a box, a
  // header) acts only when it is this one, so that a layout moving under the pointer between
  // them, or during the press itself, cannot make a click of what was no click on it.
  const GLUI_Control* clicked = nullptr;
  GLUI_Spinner* wheel_spinner = nullptr;  // the wheel turned this spinner's value this frame
  int wheel_steps = 0;                     // by so many steps
  GLUI_Control* tab_from = nullptr;  // a spinner's typing ended by Tab (direction 1) or Shift-Tab
  int tab_direction = 1;
  // What a field's note keeps clear of: the panel's note at its foot, and the band of the row
  // the pointer is on (empty while it is off the panel), so that no click is aimed at a note
  // that came under it. The lowest edge of a note, for the window to hold it.
  GLUI_Rect foot_note;
  GLUI_Rect pointer_band;
  float notes_bottom = 0;
};

// Draws a control's label in the labels column, vertically centred on a row of the given height,
// and moves the cursor to the values column on the same line; returns the label's rectangle.
GLUI_Rect glui_left_label(const char* text, float row_height, const GLUI_FrameState& frame);

// Draws a value as a value box shows it, inside (a, b): the number right-aligned, an optional
// axis name ("x", "y") dimmed on the left. With frame true it draws the box itself too.
void glui_value_text(ImVec2 a, ImVec2 b, const char* text, const char* axis, bool frame);

// A note on a spinner's row (why the text typed was refused, that the field is full, which
// limit kept a typed number) on a ground of the given colour, drawn over the panel as a tooltip
// is, so that no row makes room for it: from the labels column, wrapped to the row's width,
// under the row (side 1) or over it (-1), clear of the row itself, of the panel's note and of
// the pointer's row. *offset is where the note was put when it came, from the row's top
// (kNoNoteOffset: not yet), kept while it shows so that the note stays put; where neither side
// is clear, it goes under the pointer's row (under the row while the pointer is off the panel),
// the window growing to hold it. Returns where it was drawn.
constexpr float kNoNoteOffset = -1e30f;
GLUI_Rect glui_field_note(const char* text, const ImVec4& colour, const GLUI_Rect& row, float* offset,
                          GLUI_FrameState& frame);

// Where a box of size w x h goes beside a row (below it, else above it, its left edge near the
// pointer's x), inside a window of width x height less margin, clear of the row and of avoid;
// where no place is clear of both, the side with more room, still inside the window.
GLUI_Rect glui_place_beside(float w, float h, const GLUI_Rect& row, const GLUI_Rect& avoid,
                            float pointer_x, float width, float height, float margin, float gap);
