// glui.h - a GLUI-2.3-compatible control-panel toolkit, drawn and driven by Dear ImGui 1.86.
//
// Window systems (glui/window_system.h is the toolkit's one seam to them; nothing else of the
// toolkit calls GLUT):
//  [X] freeglut on X11, drawn with Dear ImGui's OpenGL 2 renderer (glui/window_system.cpp).
//  [ ] The browser's canvases, drawn with Dear ImGui's OpenGL 3 renderer: the web build's own
//      implementation of the seam. Neither needs Dear ImGui's GLUT backend: the toolkit feeds
//      Dear ImGui's input itself, from its own queue.
// Implemented:
//  [X] GLUI_Master: create_glui() opens a top-level window per panel; set_glutIdleFunc() runs the
//      toolkit's idle work (spinning rotations, deferred panel redraws) and then your idle function.
//  [X] Controls: rollout, float spinner, translation pad (XY, X, Y, Z), rotation arcball, checkbox,
//      button, separator. Created with new, handed to a parent (the GLUI or a rollout), never destroyed.
//  [X] Live variables: written on every user change; sync_live() shows values changed by the program.
//  [X] The panel window sizes itself to its contents and follows rollouts opening and closing.
//  [X] Input (in GLUT's callbacks' terms) is queued and fed to Dear ImGui one state change per
//      frame, so a press and a release that arrive between two frames still click.
//  [X] Libraries: the control tree (teaparty_glui_tree: the classes below, their values, limits,
//      labels, tooltips and callbacks) links no window system and no Dear ImGui; glui draws it
//      and takes its input; glui_freeglut is the desktop's window system. A panel's private
//      state is in glui/glui_internal.h.
//  [X] Headless use (no display, no GLUT): frames driven by synthetic input, for tests.
//  [X] Detached panels: the control tree built by the same calls with no window, no Dear ImGui
//      context and no font, its controls never writing their live variables, to be read.
//  [X] Text in DejaVu Sans, text and spacing scaled with the screen's density (glui/font.h); the
//      look's sizes and colours in glui/style.h.
//  [X] Our additions: tooltips (GLUI::set_tooltip attaches one to a control found by label); for
//      tests, what each control shows (shown_text), and observers told of every frame shown: the
//      layout report (glui/layout_report.h) writes the shown controls to the file end-to-end
//      scripts read to find them (GLUI_LAYOUT_FILE).
// Known limits:
//  [ ] Spinners are float spinners only; no edit texts, list boxes, radio groups, panels or columns.
//  [ ] create_glui()'s flags are ignored (no subwindows); panels and controls are never destroyed
//      (a detached panel aside, whose owner deletes it).
//  [ ] No clipboard; Ctrl+A, Ctrl+Z, Ctrl+Y are the only editing shortcuts.
//
// Index:
//  - constants, GLUI_CB, GLUI_Rect
//  - GLUI_Node, GLUI_Control (introspection shared by every control)
//  - controls: GLUI_Rollout, GLUI_Spinner, GLUI_Translation, GLUI_Rotation, GLUI_Checkbox,
//    GLUI_Button, GLUI_Separator
//  - GLUI_FrameObserver, GLUI (a panel: sync_live, input, frames, sizing)
//  - GLUI_Master_Object, GLUI_Master
// The look (Dear ImGui style, the sizes, gaps and colours of our own controls) is all in
// glui/style.h. Testing helpers that act as a user (click, drag, type) are in glui/glui_testing.h.
#pragma once

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "glui/fling.h"

struct ImGuiContext;
struct ImGuiIO;
class GLUI;
class GLUI_Control;
struct GLUI_FrameState;  // the per-frame layout and deferred callbacks (glui_frame.h)

// Rollout frame styles (all are drawn as a collapsible header).
#define GLUI_PANEL_NONE 0
#define GLUI_PANEL_EMBOSSED 1
#define GLUI_PANEL_RAISED 2

// Spinner limit kinds.
#define GLUI_LIMIT_NONE 0
#define GLUI_LIMIT_CLAMP 1

// Translation pad kinds: XY drives two consecutive floats (x, then y); the others drive one.
#define GLUI_TRANSLATION_XY 0
#define GLUI_TRANSLATION_X 1
#define GLUI_TRANSLATION_Y 2
#define GLUI_TRANSLATION_Z 3

// A control's callback: a plain function taking the control's id. Empty by default; calling an
// empty one does nothing.
class GLUI_CB {
 public:
  GLUI_CB() = default;
  GLUI_CB(void (*f)(int)) : f_(f) {}
  void operator()(int id) const {
    if (f_) f_(id);
  }
  explicit operator bool() const { return f_ != nullptr; }

 private:
  void (*f_)(int) = nullptr;
};

// The toolkit's steady clock in seconds, for redraw pacing, notes and spin timing.
double glui_clock();

// A rectangle in panel-window pixels (origin top left, y down), as the last frame drew it.
struct GLUI_Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  float center_x() const { return (x0 + x1) * 0.5f; }
  float center_y() const { return (y0 + y1) * 0.5f; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool contains(float x, float y) const { return !empty() && x >= x0 && x < x1 && y >= y0 && y < y1; }
};

enum GLUI_Kind {
  GLUI_KIND_ROLLOUT,
  GLUI_KIND_SPINNER,
  GLUI_KIND_TRANSLATION,
  GLUI_KIND_ROTATION,
  GLUI_KIND_CHECKBOX,
  GLUI_KIND_BUTTON,
  GLUI_KIND_SEPARATOR,
};

// Anything that can be a parent: the GLUI window and the rollouts.
class GLUI_Node {
 public:
  GLUI* get_glui() const { return glui_; }
  // The direct children, in creation order (which is also their order on screen).
  const std::vector<GLUI_Control*>& children() const { return children_; }
  // The rollout this node is, or nullptr for the GLUI window itself.
  virtual GLUI_Control* as_control() { return nullptr; }

 protected:
  explicit GLUI_Node(GLUI* glui) : glui_(glui) {}
  virtual ~GLUI_Node() = default;

 private:
  friend class GLUI_Control;
  GLUI* glui_;
  std::vector<GLUI_Control*> children_;
};

// The base of all controls. The accessors below let tests read the control tree as a table.
class GLUI_Control {
 public:
  virtual ~GLUI_Control() = default;

  GLUI_Kind kind() const { return kind_; }
  const char* get_name() const { return name_.c_str(); }
  int get_id() const { return id_; }
  GLUI_Node* parent() const { return parent_; }
  // The enclosing rollout, or nullptr for a control placed directly in the window.
  GLUI_Control* parent_control() const { return parent_->as_control(); }
  // Nesting depth: 0 in the window, 1 inside a top-level rollout, ...
  int depth() const { return depth_; }
  // The bound live variable (float*, float[2], float[16] or int*), or nullptr. A control of a
  // detached panel keeps the address it was given, though it never writes through it.
  void* live_address() const { return bound_; }
  // How many numbers the control shows (1, 2 or 16; 0 for rollouts, buttons, separators) and each
  // of them as the control holds it now.
  virtual int value_count() const { return 0; }
  virtual float value(int i) const;
  // The interactive area (header, value field, pad, ball, box, button) in the last frame; empty
  // while the control is hidden in a closed rollout or before the first frame.
  GLUI_Rect rect() const { return rect_; }
  // Where the last frame drew the label of a control with its label left of it (spinner, pad,
  // ball) in the labels column; empty for the others and while hidden.
  GLUI_Rect label_rect() const { return label_rect_; }
  // The value as the last frame drew it: a spinner's field ("4.250", or the text being typed), a
  // pad's numbers ("1.000 2.000"), a checkbox's "1" or "0", a rotation ball's turn as the nine
  // numbers of its 3 x 3 matrix, row by row; "" for the other controls or while hidden. Tests
  // read it to see what a user sees.
  const char* shown_text() const { return shown_.c_str(); }
  // True while what the control last showed differs from its live variable.
  virtual bool differs_from_live() const { return false; }
  // Our addition to the GLUI interface: a text shown when the pointer rests on the control's
  // row for about half a second ("" for none). GLUI::set_tooltip attaches it by label.
  void set_tooltip(const char* text) { tooltip_ = text ? text : ""; }
  const char* tooltip() const { return tooltip_.c_str(); }
  // False while an enclosing rollout is closed.
  bool is_shown() const;

 protected:
  GLUI_Control(GLUI_Node* parent, GLUI_Kind kind, const char* name, int id, GLUI_CB cb);
  // Queues the control's callback, with its id, to be called once this frame is done.
  void changed_by_user(GLUI_FrameState& frame);
  void set_rect(float x0, float y0, float x1, float y1);
  void set_rect_from_item();  // the rectangle of the Dear ImGui item just drawn
  void set_shown(const char* text) { shown_ = text; }
  void set_label_rect(const GLUI_Rect& r) { label_rect_ = r; }
  // Empties the rectangles and the shown text before a frame, so hidden controls have none.
  virtual void forget_rects() {
    rect_ = label_rect_ = GLUI_Rect();
    shown_.clear();
  }

  GLUI_CB callback() const { return cb_; }

  // Called by each control's constructor with the live variable it was given and the storage of
  // its own value (count numbers): notes the address for live_address() and returns what the
  // control is to read and write as its live variable. In a panel that writes live variables
  // that is the variable itself; in a detached one it is the control's own storage, filled
  // with the variable's start value, so that no call ever writes the variable.
  template <class T>
  T* bind_live(T* live, T* own, int count);

 private:
  friend class GLUI;
  friend class GLUI_Rollout;
  // Draws the control into the current Dear ImGui window and applies the user's input: the
  // drawing of the control's own kind. Not virtual, so that the control tree links no drawing
  // (each kind's draw is glui's, in the file of its kind).
  void draw(GLUI_FrameState& frame);
  // draw(), then notes whether the pointer is over the control's row (for its tooltip).
  void draw_row(GLUI_FrameState& frame);
  // Whether the control draws its label in the label column, left of its widget.
  virtual bool has_left_label() const { return false; }
  // Re-reads the live variable (start of each frame).
  virtual void pull_live() {}

  GLUI_Kind kind_;
  std::string name_;
  int id_;
  GLUI_CB cb_;
  GLUI_Node* parent_;
  int depth_;
  GLUI_Rect rect_, label_rect_;
  std::string shown_;
  std::string tooltip_;
  void* bound_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

// A collapsible group, open or closed as created; clicking its header toggles it.
class GLUI_Rollout : public GLUI_Control, public GLUI_Node {
 public:
  GLUI_Rollout(GLUI_Node* parent, const char* name, int open = 1, int type = GLUI_PANEL_EMBOSSED);
  // Open or close it from the program; the panel redraws (and resizes) at once.
  void open();
  void close();
  bool is_open() const { return open_; }
  int panel_type() const { return type_; }
  GLUI_Control* as_control() override { return this; }
  // The framed band the last frame drew under the open rollout's contents, from its header down (empty
  // while closed or hidden): every row inside it lies within it, a nested one's inset.
  GLUI_Rect band_rect() const { return band_; }

 private:
  friend class GLUI_Control;
  void draw(GLUI_FrameState& frame);
  void forget_rects() override {
    GLUI_Control::forget_rects();
    band_ = GLUI_Rect();
  }
  GLUI_Rect band_;
  bool open_;
  int type_;
};

// A float spinner: label, value field (drag it, or click it, type and press Enter) and two step
// arrows. Typed text that is not a finite number is rejected and the value kept; a typed number
// the limits change is kept as they change it, and a note says so for a moment.
class GLUI_Spinner : public GLUI_Control {
 public:
  GLUI_Spinner(GLUI_Node* parent, const char* name, float* live_var, int id = -1,
               GLUI_CB cb = GLUI_CB());
  // Sets the limits; with GLUI_LIMIT_CLAMP the current value is clamped into them at once.
  void set_float_limits(float low, float high, int limit_type = GLUI_LIMIT_CLAMP);
  // Sets the value (clamped to the limits) and writes it to the live variable.
  void set_float_val(float v);
  float get_float_val() const { return value_; }

  int limit_type() const { return limit_type_; }
  float low_limit() const { return low_; }
  float high_limit() const { return high_; }
  // The step arrows' rectangles in the last frame (rect() is the value field).
  GLUI_Rect step_down_rect() const { return down_rect_; }
  GLUI_Rect step_up_rect() const { return up_rect_; }
  // True while the value field is a text box being typed into.
  bool is_typing() const { return mode_ != Mode::SHOWING; }
  // True while typed text was refused (not a finite number): the field stays open, marked, with
  // the reason beside it, until the text is mended or Escape cancels it.
  bool is_refused() const { return refused_; }
  // The field's note, "" for none: while it is typed into, why the text was refused ("use a
  // point: 1.5" for a comma in its place) or that the field is full (it takes 63 characters);
  // for a few seconds after a typed number was clamped, which limit kept it ("24 is the most");
  // and where the last frame drew it: over the panel under the spinner's row (or over it, where
  // that is clear of the panel's note and of the pointer's row), as a tooltip is shown, so that
  // no row moves for it. Like the panel's note it is no way through: the pointer on it is on no
  // control, and a press on it puts it away (a clamp's note) and reaches nothing under it.
  const char* note() const;
  GLUI_Rect note_rect() const { return note_rect_; }
  // A press on the note: a clamp's note goes (one on a typing goes with the typing).
  void put_note_away();
  // Steps the value n arrow steps (up for n > 0), within the limits: the wheel over the value,
  // Up and Down (one) and Page Up and Page Down (ten) in the field. While typing, from the typed
  // number (when it is one), and the field then shows the result, selected.
  void step_by(int n, GLUI_FrameState& frame);
  // Opens the field for typing with the value's text selected, as a click on it does.
  void begin_typing(GLUI_FrameState& frame);
  // While typing, applies the text as Enter does (text that is no number stays, refused).
  void apply_typing(GLUI_FrameState& frame) {
    if (is_typing()) end_typing(false, frame);
  }
  // Value change per arrow click (held, an arrow repeats, ten steps at a time after about a
  // second), and per pixel dragged on the value field.
  float step() const;
  float drag_speed() const;

  int value_count() const override { return 1; }
  float value(int) const override { return value_; }
  bool differs_from_live() const override;

 private:
  friend class GLUI_Control;
  void draw(GLUI_FrameState& frame);
  bool has_left_label() const override { return true; }
  void pull_live() override;
  void forget_rects() override;
  // Clamps v, stores it and writes the live variable; returns whether the value changed.
  bool apply(float v);
  // The parts of a frame's drawing (spinner.cpp).
  void draw_value(GLUI_FrameState& frame);
  void draw_text_box(GLUI_FrameState& frame);
  bool text_box_input(const GLUI_FrameState& frame);
  int stepping_keys(bool active, const GLUI_FrameState& frame) const;
  void end_typing(bool tab, GLUI_FrameState& frame);
  void draw_arrows(GLUI_FrameState& frame);
  static std::string refusal_note(const char* typed);  // the note on refused text
  // One step arrow (dir: an ImGuiDir; direction +1 up, -1 down): steps on the press and repeats
  // while held; returns whether it is held.
  bool step_arrow(const char* id, int dir, int direction, GLUI_FrameState& frame, GLUI_Rect* rect);

  float* live_ = nullptr;
  float value_;
  float low_ = 0, high_ = 0;
  int limit_type_ = GLUI_LIMIT_NONE;
  // What the value field is: the value shown (drag it, click it to type), or a text box typed
  // into, which asks for the keyboard in its next frame, waits for it (typed keys are held
  // meanwhile), and has had it. A refused text (refused_) asks again.
  enum class Mode { SHOWING, ASKING_FOCUS, AWAITING_FOCUS, TYPING };
  Mode mode_ = Mode::SHOWING;
  bool refused_ = false;  // the text typed is no finite number: marked, the field kept open
  std::string refusal_;   // ... and why, as its note says
  // The note on a clamped typing, and when it goes: by the frame clock, or by the steady clock,
  // whichever comes first (frames run seconds apart on a still panel, each advancing the frame
  // clock by at most a second; headless frames run faster than the steady clock).
  static constexpr double kClampNoteSeconds = 3;
  std::string clamped_;
  double clamped_until_frame_ = 0, clamped_until_clock_ = 0;
  int typing_count_ = 0;  // typings started: the current one's text box id
  char text_[64] = {};
  GLUI_Rect down_rect_, up_rect_, note_rect_;
  float note_offset_ = -1e30f;  // where the note lies from the row's top, kept while it shows (glui_field_note)
  int hold_direction_ = 0;   // the arrow last pressed
  double hold_start_ = 0;    // when it was pressed (the frame clock)
  int hold_repeats_ = 0;     // repeat steps made since
};

// A pad dragged with the mouse: its floats change by speed x pixels dragged; right and up are
// positive. XY writes x then y; X, Y and Z write one float. No limits.
class GLUI_Translation : public GLUI_Control {
 public:
  GLUI_Translation(GLUI_Node* parent, const char* name, int trans_type, float* live_var,
                   int id = -1, GLUI_CB cb = GLUI_CB());
  void set_speed(float s) { speed_ = s; }
  float get_speed() const { return speed_; }
  int get_trans_type() const { return type_; }
  float get_x() const { return values_[0]; }
  float get_y() const { return values_[1]; }

  int value_count() const override { return type_ == GLUI_TRANSLATION_XY ? 2 : 1; }
  float value(int i) const override { return values_[i]; }
  bool differs_from_live() const override;

 private:
  friend class GLUI_Control;
  void draw(GLUI_FrameState& frame);
  bool has_left_label() const override { return true; }
  void pull_live() override;

  int type_;
  float* live_ = nullptr;
  float values_[2] = {0, 0};
  float speed_ = 1.0f;
  float last_x_ = 0, last_y_ = 0;
};

// An arcball editing a 4x4 column-major rotation matrix (16 floats), kept a proper rotation.
// With set_spin(d) > 0, a ball released while moving keeps spinning through the toolkit's idle
// work (d = 1: undamped); "while moving" is judged against the drag's own pace (glui/fling.h),
// so that motion arriving in sparse steps, as over a remote display, flings too. A click without
// a drag stops it, and so does the program writing the live variable (a view reset).
class GLUI_Rotation : public GLUI_Control {
 public:
  GLUI_Rotation(GLUI_Node* parent, const char* name, float* live_var, int id = -1,
                GLUI_CB cb = GLUI_CB());
  // Damping of a spin per 1/60 s: 0 no spin, 1 spins forever at the release speed.
  void set_spin(float damping) { damping_ = damping; }
  float get_spin() const { return damping_; }
  // The spin state: spinning or not, angular speed (radians per second), axis (view space).
  bool is_spinning() const { return spinning_; }
  float spin_rate() const { return spin_rate_; }
  void get_spin_axis(float axis[3]) const;
  // Turns the ball by the spin for the given time and writes the live variable (the idle work
  // calls this on every pass); returns whether it turned.
  bool advance_spin(float seconds);
  void get_float_array_val(float m[16]) const;
  void set_float_array_val(const float m[16]);

  int value_count() const override { return 16; }
  float value(int i) const override { return matrix_[i]; }
  bool differs_from_live() const override;

 private:
  friend class GLUI_Control;
  void draw(GLUI_FrameState& frame);
  bool has_left_label() const override { return true; }
  void pull_live() override;
  void write_live();

  float* live_ = nullptr;
  float matrix_[16];
  float damping_ = 0;
  float last_x_ = 0, last_y_ = 0;
  float grab_[3] = {0, 0, 1};  // the sphere point under the mouse
  float axis_[3] = {0, 0, 1};
  FlingTracker fling_;  // the drag's pace: whether its release flings, and how fast
  bool spinning_ = false;
  float spin_rate_ = 0;
};

// A check box writing 0 or 1.
class GLUI_Checkbox : public GLUI_Control {
 public:
  GLUI_Checkbox(GLUI_Node* parent, const char* name, int* live_var = nullptr, int id = -1,
                GLUI_CB cb = GLUI_CB());
  int get_int_val() const { return value_; }
  void set_int_val(int v);

  int value_count() const override { return 1; }
  float value(int) const override { return static_cast<float>(value_); }
  bool differs_from_live() const override;

 private:
  friend class GLUI_Control;
  void draw(GLUI_FrameState& frame);
  void pull_live() override;

  int* live_ = nullptr;
  int value_;
};

// A push button: calls its callback with its id when clicked.
class GLUI_Button : public GLUI_Control {
 public:
  GLUI_Button(GLUI_Node* parent, const char* name, int id = -1, GLUI_CB cb = GLUI_CB());

 private:
  friend class GLUI_Control;
  void draw(GLUI_FrameState& frame);
};

// A horizontal line between controls.
class GLUI_Separator : public GLUI_Control {
 public:
  explicit GLUI_Separator(GLUI_Node* parent);

 private:
  friend class GLUI_Control;
  void draw(GLUI_FrameState& frame);
};

// Told of every frame a panel shows, once it is drawn and the window sized, before the callbacks
// of the controls worked run (GLUI::add_frame_observer).
class GLUI_FrameObserver {
 public:
  virtual ~GLUI_FrameObserver() = default;
  virtual void frame_shown(const GLUI& glui) = 0;
};

// ---------------------------------------------------------------------------------------------
// GLUI: one panel. With a GLUT window (create_glui) its display callback runs the frames; a
// headless one (create_headless_glui) runs frames only when run_frame() is called; a detached
// one (create_detached_glui) is a control tree alone, to be read: it runs no frames at all.
// (Its input queue is in input_queue.cpp, its frames in panel_frame.cpp, the rest in
// panel_window.cpp.)
// ---------------------------------------------------------------------------------------------

// What a panel keeps to itself (its layouts, queued events and state), kept out of the way of
// the interface below.
#include "glui/glui_internal.h"

class GLUI : public GLUI_Node, private GLUI_Internals {
 public:
  // Only a detached panel is ever deleted (its controls go with it); the others live as long as
  // the process.
  ~GLUI() override;
  // Makes every control show its live variable's current value: when something differs from what
  // the panel last drew, asks for a panel redraw (a redisplay of its window, at most about every
  // redraw_interval() seconds; the idle work posts a deferred one). Never changes the current
  // GLUT window or GL context, so a view window's display callback may call it.
  void sync_live();
  int get_glut_window_id() const { return window_id_; }
  // How much larger than on a 96-dpi screen the panel draws its text and spacing.
  float scale() const { return scale_; }
  // Where the panel's window ends on the screen, in the units windows are placed in (on a page a
  // panel drawn at the screen's density takes 1/scale() of one for each of its pixels).
  int placed_right() const;
  const char* get_name() const { return name_.c_str(); }
  // Every control of this panel, in creation order.
  const std::vector<GLUI_Control*>& controls() const { return controls_; }
  // True for a panel made by create_detached_glui: its controls never write their live
  // variables, and it has no window, no Dear ImGui context and no font (every other panel has
  // its context from its creation on, so the missing context is what tells).
  bool is_detached() const { return ctx_ == nullptr; }

  // Our additions to the GLUI interface, for a panel built by the plain GLUI calls:
  // The control labelled label inside the rollout labelled parent ("" for the window itself), or
  // nullptr.
  GLUI_Control* control_labelled(const char* parent, const char* label) const;
  // Attaches a tooltip to the control control_labelled(parent, label); returns false when there
  // is no such control.
  bool set_tooltip(const char* parent, const char* label, const char* text);
  // The tooltip the last frame showed, "" for none, and where: beside the row under the pointer,
  // whole inside the window, clear of that row and of the note. None while a field is typed
  // into, nor after a press, a key or the wheel until a move takes the pointer to another
  // control.
  const char* shown_tooltip() const { return shown_tooltip_.c_str(); }
  GLUI_Rect tooltip_rect() const { return tooltip_rect_; }
  // The control whose row the pointer was over in the last frame, or nullptr.
  const GLUI_Control* hovered() const { return hovered_; }
  // The GLUT cursor the panel shows now: GLUT_CURSOR_LEFT_ARROW, or over what can be dragged
  // GLUT_CURSOR_LEFT_RIGHT (a spinner's field, an X pad), _UP_DOWN (Y and Z pads), _CROSSHAIR
  // (XY pads) or _CYCLE (a rotation ball).
  int cursor() const { return cursor_; }
  // Ctrl+letter keys the panel does not edit with (all but Ctrl+A, Ctrl+Z and Ctrl+Y) go to f
  // with the letter ('S' for Ctrl+S), in order with the rest of the input: after the frame that
  // takes what came before them, so a click or a typed value before the key counts.
  void set_shortcut_handler(void (*f)(char letter)) { shortcut_handler_ = f; }
  // Applies what a spinner's field holds typed, as Enter would, so that what is kept is what the
  // panel shows (a shortcut's handler calls it before it saves); the spinner's callback is
  // called. Returns the spinner whose text was refused (it stays open and marked), or nullptr.
  const GLUI_Spinner* commit_typing();
  // A note along the foot of the panel, over what lies there, for `seconds` and then for as long
  // as the pointer rests on it; a new note replaces the one shown. It shows whole, its beginning
  // first, wrapped to the panel's width (after a blank or a path's '/'), as many lines as it
  // needs. Nothing under it can be reached through it: the pointer on it is on no control (no
  // tooltip, no highlight), and a press on it puts it away and does nothing else.
  void show_note(const std::string& text, double seconds);
  const std::string& shown_note() const { return note_; }
  GLUI_Rect note_rect() const { return note_rect_; }  // where the last frame drew it
  // The note's lines as the last frame drew them, top to bottom (none while no note shows).
  const std::vector<std::string>& note_lines() const { return note_lines_; }
  // Adds an observer told of every frame shown from now on; the panel keeps it.
  void add_frame_observer(std::unique_ptr<GLUI_FrameObserver> observer);

  // Input, in GLUT's terms (GLUT_LEFT_BUTTON, GLUT_DOWN / GLUT_UP, GLUT_KEY_*). The panel window's
  // GLUT callbacks call these; tests call them to act as a user. Events are queued; a toolkit
  // frame takes one button or key change, or the run of moves and characters before it, and
  // run_frame works off the whole queue. Input made while a frame was on screen acts on what
  // that frame showed where the pointer was, even when input before it has moved things since.
  // A click (on a button, a check box, a rollout's header, a spinner's field) acts only when its
  // press and its release were both made on that control, each in the frame on screen then.
  // At most kMaxQueuedInput events wait; beyond that new presses, keys and characters are
  // dropped (the releases of presses taken still come).
  // modifiers: GLUT_ACTIVE_SHIFT makes a wheel notch over a spinner's value ten steps.
  void mouse(int button, int state, int x, int y, int modifiers = 0);
  void motion(int x, int y);
  // True when the key was a shortcut handed to the program (set_shortcut_handler).
  bool keyboard(unsigned char key, int modifiers = 0);
  void special(int key);
  void mouse_left();  // the pointer left the window
  int pending_input() const { return static_cast<int>(queue_.size()); }
  static const int kMaxQueuedInput = 1024;

  // Runs one frame of dt seconds (dt <= 0: the time since the last frame). Queued input is worked
  // off first, a step per toolkit frame laid out but not drawn; then the frame shown: every
  // control laid out and drawn, changed live variables written, the callbacks of the controls
  // the user worked called. With a GLUT window it also renders with OpenGL (making the panel
  // window current for the while) and resizes the window to its contents.
  void run_frame(float dt = 1.0f / 60.0f);
  // True when another frame is wanted now: input queued, a size change or a focus change pending.
  bool wants_frame() const;
  int frame_count() const { return frame_count_; }

  // Size the contents asked for in the last frame (the window is resized to it), and the size
  // the panel has now.
  int content_width() const { return content_w_; }
  int content_height() const { return content_h_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void reshape(int w, int h);  // the window's new size (GLUT reshape callback)

  // Redraw requests from the program side (sync_live, spinning): posted or deferred.
  bool redraw_requested() const { return redraw_posted_ || redraw_deferred_; }
  bool redraw_posted() const { return redraw_posted_; }  // posted now, not left to the idle work
  void set_redraw_interval(double seconds) { redraw_interval_ = seconds; }
  double redraw_interval() const { return redraw_interval_; }

  // The toolkit's idle work for this panel: spins rotations by the given time, posts a deferred
  // redraw once the interval has passed.
  void idle_work(float seconds);

 private:
  friend class GLUI_Master_Object;
  friend class GLUI_Control;
  friend class GLUI_Rollout;
  GLUI(const char* name, int window_id, int width, int height, float scale);
  // The panel's Dear ImGui context, its style and its font atlas; every panel but a detached
  // one has them from its creation on.
  void open_imgui();

  // Queues an event; false when the queue is full (unless forced, for releases).
  bool enqueue(Event::Type type, int a = 0, int b = 0, int c = 0, bool force = false);
  void toolkit_frame(float dt, bool shown);
  GLUI_Spinner* spinner_at(float x, float y) const;  // the spinner whose value field is there
  void note_placement();
  // Where a pointer event made at (x, y) while `seen` was shown acts now: on the same spot of the
  // control it was over, wherever that control is; nowhere (false) when that control is hidden,
  // when it was over the note, or when it was over no control and is over one now.
  bool place_pointer(const Placement& seen, float* x, float* y) const;
  // The control whose part covers (x, y) in the event's own layout (the one on screen when it was
  // made; before anything was shown, the latest), or nullptr. (A press made on a note reaches
  // nothing: apply_event takes the pointer off the controls for it.)
  const GLUI_Control* made_on(const Event& e) const;
  bool made_on_note(const Event& e) const;  // the panel's note or a field's
  // The spinner whose note the event was made on, in its own layout, or nullptr.
  GLUI_Spinner* made_on_field_note(const Event& e) const;
  // Whether (x, y) lies on the panel's note or, as the last frame drew them, a field's note.
  bool on_a_note(float x, float y) const;
  // Lays the note out for the frame about to be built (its lines and rectangle), and takes a
  // pointer resting on it off the controls under it.
  void lay_out_note();
  bool pointer_on_note() const;  // the latest pointer position lies on the note
  void hide_pointer_under_note();
  void key_stroke(int index, int modifiers);  // modifiers: 1 Ctrl, 2 Shift
  void move(int x, int y, bool force);
  void feed_one_step();
  // Tells Dear ImGui which io.KeysDown index the queue writes for which of its keys.
  static void map_keys(ImGuiIO& io);
  void apply_event(const Event& e);
  void request_program_redraw();
  void post_redraw();
  void layout(GLUI_FrameState& frame) const;
  void build_frame(GLUI_FrameState& frame, bool shown = true);
  void show_tooltip(GLUI_FrameState& frame);
  void tab_to_next(GLUI_FrameState& frame);
  void draw_controls(GLUI_FrameState& frame);
  void draw_note();
  void render_gl();
  void resize_to_contents();
};

// ---------------------------------------------------------------------------------------------
// The master object: creates panels and owns the idle handler.
// ---------------------------------------------------------------------------------------------

class GLUI_Master_Object {
 public:
  // A top-level GLUT window titled name at (x, y) (GLUT's default placement where x or y < 0),
  // sized to its contents. flags are ignored. The current GLUT window is left as it was.
  GLUI* create_glui(const char* name, long flags = 0, int x = -1, int y = -1);
  // A panel with no window and no GLUT, for tests: frames run only through GLUI::run_frame(),
  // drawn as on a screen of the given density scale (1: 96 dpi).
  GLUI* create_headless_glui(const char* name, int width = 300, int height = 200,
                             float scale = 1.0f);
  // A control tree with no window, no Dear ImGui context and no font, which runs no frames: a
  // program builds its panel into one to read what the panel holds (labels, limits, speeds,
  // start values) without a display and without changing anything. Its controls take their first
  // value from where start_of says the live variable's start value is (nullptr there, or no
  // start_of: from the live variable itself), keep every later value to themselves and never
  // write the live variable; live_address() still names it. It is not one of panels(): no idle
  // work turns it, and sync_live and run_frame do nothing. The caller owns it: delete it once
  // read, and its controls go with it.
  GLUI* create_detached_glui(const char* name, const void* (*start_of)(const void* live) = nullptr);
  // Registers GLUT's idle callback: the toolkit's idle work first, then f (which may be nullptr).
  void set_glutIdleFunc(void (*f)());
  // The toolkit's idle work for every panel, timed by the steady clock (the idle callback calls it).
  void run_idle_work();
  const std::vector<GLUI*>& panels() const { return panels_; }
  // The panel owning a GLUT window, or nullptr.
  GLUI* find_glui(int window_id) const;

 private:
  // Never destroyed, like the panels it lists: were it freed by exit()'s static destructors,
  // every panel would lose its last reference while the process still runs its exit handlers.
  std::vector<GLUI*>& panels_ = *new std::vector<GLUI*>;
  void (*user_idle_)() = nullptr;
  double last_idle_ = -1;
};

extern GLUI_Master_Object GLUI_Master;

template <class T>
T* GLUI_Control::bind_live(T* live, T* own, int count) {
  bound_ = live;
  const GLUI* g = parent_->get_glui();
  if (!live || !g->is_detached()) return live;
  const void* start = g->start_of_ ? g->start_of_(live) : nullptr;
  std::memcpy(own, start ? start : live, sizeof(T) * static_cast<size_t>(count));
  return own;
}
