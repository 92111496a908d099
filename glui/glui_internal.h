// glui_internal.h - what a GLUI panel keeps to itself: the layouts its input is placed by, its
// queued events, and its state, apart from glui.h so that glui.h reads as the interface. GLUI
// derives from it privately; nothing outside the toolkit uses it. Internal to glui/.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Included by glui.h where its types are declared (GLUI_Rect, the controls, the observers).
struct ImGuiContext;

struct GLUI_Internals {
  // Where each control's parts were in a frame: its rectangle, and a spinner's arrows; and the
  // note over them.
  struct PlacedControl {
    const GLUI_Control* control;
    GLUI_Rect parts[3];
  };
  struct Placement {
    std::vector<PlacedControl> controls;
    GLUI_Rect note;
    std::vector<std::pair<GLUI_Rect, GLUI_Spinner*>> field_notes;  // each with its spinner
    bool on_a_note(float x, float y) const;  // the panel's or a field's
  };
  // One queued input event, with the placement on screen when it was made.
  struct Event {
    enum Type { MOVE, BUTTON, KEY, CHAR, WHEEL, LEAVE, SHORTCUT } type;
    // MOVE: x, y; BUTTON: button, down; KEY: index, down, ctrl; CHAR: code; WHEEL: direction,
    // steps a notch (1, or 10 with Shift); SHORTCUT: letter
    int a, b, c;
    int x, y;  // where the pointer was when it was made
    std::shared_ptr<const Placement> seen;
  };
  std::string name_;
  int window_id_;  // 0: headless or detached
  const void* (*start_of_)(const void* live) = nullptr;  // a detached panel's start values
  // The window system's redisplay request for a panel with a window, and what frees a Dear
  // ImGui context: set by the drawing side, so that the tree links neither.
  void (*post_redisplay_)(int window) = nullptr;
  void (*close_context_)(ImGuiContext* ctx) = nullptr;
  float scale_;    // text and spacing over their size on a 96-dpi screen
  ImGuiContext* ctx_ = nullptr;  // nullptr: a detached panel
  std::vector<GLUI_Control*> controls_;
  std::deque<Event> queue_;
  std::shared_ptr<const Placement> placement_;  // where the controls are after the last frame
  std::shared_ptr<const Placement> shown_;      // ... after the last frame shown on screen
  unsigned queued_buttons_ = 0;  // bit per button whose press is queued or applied, not released
  float move_dx_ = 0, move_dy_ = 0;  // how the last pointer move was placed
  bool move_nowhere_ = false;
  // The control the left button's press was made on, and, for the frame that takes its release,
  // the control both were made on (nullptr: none, or they differ).
  const GLUI_Control* pressed_on_ = nullptr;
  const GLUI_Control* clicked_ = nullptr;
  GLUI_Spinner* wheel_spinner_ = nullptr;  // the spinner whose value the wheel turned, and by
  int wheel_steps_ = 0;                    // how many steps (up positive), for the next frame
  float drag_dx_ = 0, drag_dy_ = 0;  // the same for the moves of a drag, fixed at its press
  bool drag_nowhere_ = false;
  int mouse_x_ = -1, mouse_y_ = -1;
  int width_, height_;
  int requested_w_ = 0, requested_h_ = 0;  // the last size asked of GLUT
  int max_height_ = 1 << 20;               // taller contents scroll
  int content_w_ = 0, content_h_ = 0;
  int frame_count_ = 0;
  bool follow_up_ = false;
  bool awaiting_focus_ = false;
  int awaiting_focus_frames_ = 0;
  bool redraw_posted_ = false;
  bool redraw_deferred_ = false;
  // Ten program-side redraws a second: faster than anyone reads a changing number, and each
  // redraw costs the main loop a GL frame of its own (about 1.5 ms of text under llvmpipe).
  double redraw_interval_ = 1.0 / 10.0;
  double last_frame_time_ = -1;  // glui_clock() at the last frame; -1 before the first
  const GLUI_Control* hovered_ = nullptr;  // the control whose row the pointer is over
  double hovered_since_ = 0;               // the frame clock when it got there
  // glui_clock() when something shows or goes by itself (a tooltip, a spinner's note); -1: none
  double wake_due_ = -1;
  // After a press, a key or the wheel, no tooltip until a move brings the pointer onto another
  // control: none over what a click just opened, nor while a value is worked on.
  bool tooltip_quiet_ = false;
  bool pointer_moved_ = false;  // a move was taken since the last frame
  // Where the pointer rests, for Dear ImGui, while the note lies over it and it is on no control.
  bool pointer_hidden_ = false;
  float hidden_x_ = 0, hidden_y_ = 0;
  std::string shown_tooltip_;
  GLUI_Rect tooltip_rect_;
  std::vector<std::unique_ptr<GLUI_FrameObserver>> observers_;
  int cursor_ = 1;  // GLUT_CURSOR_LEFT_ARROW, which looks as a new window's inherited one does
  void (*shortcut_handler_)(char letter) = nullptr;
  char shortcut_due_ = 0;  // a shortcut taken from the queue this frame, for after it
  std::string note_;
  double note_until_ = 0;  // glui_clock() when the note goes
  GLUI_Rect note_rect_;
  std::vector<std::string> note_lines_;
  std::string note_wrapped_;        // the note as note_lines_ wrap it,
  float note_wrapped_room_ = -1;    // to this width, in this font size
  float note_wrapped_font_ = -1;
};
