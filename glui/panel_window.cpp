// panel_window.cpp - GLUI, one panel: its Dear ImGui context, the input queue that feeds one
// state change per frame, the frame itself (layout, controls, OpenGL rendering), sizing the window
// to its contents, sync_live and the paced redraws it asks for.
//
// Index:
//  [SECTION] Creation
//  [SECTION] Input queue
//  [SECTION] Frames
//  [SECTION] The layout for tests
//  [SECTION] Tooltips
//  [SECTION] Program-side redraws and idle work
#include <GL/freeglut.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>
// Dear ImGui 1.86's internal header, for the content extent in draw_controls: ImGuiWindow and its
// DC fields are not public interface and change between versions.
#include <imgui_internal.h>

#include "glui/font.h"
#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"

namespace {

// Indices into io.KeysDown: control characters keep their ASCII code, GLUT's special keys are
// moved above 255, letters for Ctrl shortcuts are upper-case ASCII. KeysDown and KeyMap are
// Dear ImGui 1.86's key input; 1.87 replaced them with ImGuiKey values sent by io.AddKeyEvent.
enum KeyIndex {
  KEY_BACKSPACE = 8,
  KEY_TAB = 9,
  KEY_ENTER = 13,
  KEY_ESCAPE = 27,
  KEY_DELETE = 127,
  KEY_SPECIAL = 256,
};

const int kFocusWaitFrames = 4; // frames typed keys are held for a text box to take the keyboard
const float kRelayoutDelta = 1e-4f;  // the clock's advance for the second layout of a frame
const double kTooltipDelay = 0.5;    // seconds the pointer rests on a row before its tooltip
const float kTooltipEms = 22;        // a tooltip's widest line, in font heights

// Makes a Dear ImGui context current for the life of the scope, then restores the previous one.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* ctx) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(ctx);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }

 private:
  ImGuiContext* previous_;
};

// Tells Dear ImGui which KeysDown index holds which of its keys (1.86's io.KeyMap, gone in 1.87).
void map_keys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = KEY_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = KEY_SPECIAL + GLUT_KEY_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = KEY_SPECIAL + GLUT_KEY_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = KEY_SPECIAL + GLUT_KEY_UP;
  io.KeyMap[ImGuiKey_DownArrow] = KEY_SPECIAL + GLUT_KEY_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = KEY_SPECIAL + GLUT_KEY_PAGE_UP;
  io.KeyMap[ImGuiKey_PageDown] = KEY_SPECIAL + GLUT_KEY_PAGE_DOWN;
  io.KeyMap[ImGuiKey_Home] = KEY_SPECIAL + GLUT_KEY_HOME;
  io.KeyMap[ImGuiKey_End] = KEY_SPECIAL + GLUT_KEY_END;
  io.KeyMap[ImGuiKey_Insert] = KEY_SPECIAL + GLUT_KEY_INSERT;
  io.KeyMap[ImGuiKey_Delete] = KEY_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = KEY_BACKSPACE;
  io.KeyMap[ImGuiKey_Enter] = KEY_ENTER;
  io.KeyMap[ImGuiKey_KeyPadEnter] = KEY_ENTER;
  io.KeyMap[ImGuiKey_Escape] = KEY_ESCAPE;
  io.KeyMap[ImGuiKey_A] = 'A';
  io.KeyMap[ImGuiKey_Z] = 'Z';
  io.KeyMap[ImGuiKey_Y] = 'Y';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Creation
// ---------------------------------------------------------------------------------------------

GLUI::GLUI(const char* name, int window_id, int width, int height, float scale)
    : GLUI_Node(this),
      name_(name ? name : ""),
      window_id_(window_id),
      scale_(scale),
      width_(width),
      height_(height) {}

void GLUI::open_imgui() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program reads and writes no files
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  io.ConfigInputTextCursorBlink = false;  // a still panel needs no frames
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  map_keys(io);
  if (const char* file = std::getenv("GLUI_LAYOUT_FILE")) layout_file_ = file;
  glui_load_font(io.Fonts, glui_style::kFontFile, std::round(glui_style::kFontPixels * scale_));
  io.Fonts->Build();
  glui_style::apply_panel_style(scale_);
  ImGui::SetCurrentContext(previous);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Input queue
// ---------------------------------------------------------------------------------------------

bool GLUI::enqueue(Event::Type type, int a, int b, int c, bool force) {
  if (!force && queue_.size() >= static_cast<size_t>(kMaxQueuedInput)) return false;
  queue_.push_back(Event{type, a, b, c, shown_});
  if (window_id_) glutPostWindowRedisplay(window_id_);
  return true;
}

// Queues a button change at (x, y), the move there first; wheel notches become wheel steps. A
// press that finds the queue full is dropped, and so is its release; the release of a press
// taken always comes, so no button stays held.
void GLUI::mouse(int button, int state, int x, int y, int modifiers) {
  if (button == 3 || button == 4) {  // freeglut's wheel: a press per notch
    if (x != mouse_x_ || y != mouse_y_) motion(x, y);
    if (state == GLUT_DOWN)
      enqueue(Event::WHEEL, button == 3 ? 1 : -1, (modifiers & GLUT_ACTIVE_SHIFT) ? 10 : 1);
    return;
  }
  int index = button == GLUT_LEFT_BUTTON ? 0 : button == GLUT_RIGHT_BUTTON ? 1
            : button == GLUT_MIDDLE_BUTTON ? 2 : -1;
  if (index < 0) return;
  const unsigned bit = 1u << index;
  if (state == GLUT_DOWN) {
    if (queue_.size() + 2 > static_cast<size_t>(kMaxQueuedInput)) return;
    if (x != mouse_x_ || y != mouse_y_) move(x, y, false);
    enqueue(Event::BUTTON, index, 1);
    queued_buttons_ |= bit;
  } else if (queued_buttons_ & bit) {
    if (x != mouse_x_ || y != mouse_y_) move(x, y, true);
    enqueue(Event::BUTTON, index, 0, 0, true);
    queued_buttons_ &= ~bit;
  }
}

void GLUI::motion(int x, int y) { move(x, y, false); }

// Queues the pointer's move to (x, y), folded into a move still waiting at the queue's end.
void GLUI::move(int x, int y, bool force) {
  if (!queue_.empty() && queue_.back().type == Event::MOVE) {  // only the latest position counts
    queue_.back().a = x;
    queue_.back().b = y;
    queue_.back().seen = shown_;
  } else if (!enqueue(Event::MOVE, x, y, 0, force)) {
    return;
  }
  mouse_x_ = x;
  mouse_y_ = y;
}

void GLUI::mouse_left() {
  mouse_x_ = mouse_y_ = -1;
  enqueue(Event::LEAVE);
}

void GLUI::key_stroke(int index, int modifiers) {
  if (queue_.size() + 2 > static_cast<size_t>(kMaxQueuedInput)) return;
  enqueue(Event::KEY, index, 1, modifiers);
  enqueue(Event::KEY, index, 0, modifiers);
}

// Queues a typed key: editing keys and Ctrl+letter as a press and a release, others as text.
void GLUI::keyboard(unsigned char key, int modifiers) {
  bool ctrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
  switch (key) {
    case '\r':
    case '\n':
      key_stroke(KEY_ENTER, ctrl);
      return;
    case KEY_TAB:  // Shift-Tab goes back
      key_stroke(key, ctrl | ((modifiers & GLUT_ACTIVE_SHIFT) ? 2 : 0));
      return;
    case KEY_BACKSPACE:
    case KEY_ESCAPE:
    case KEY_DELETE:
      key_stroke(key, ctrl);
      return;
    default:
      break;
  }
  if (ctrl && key >= 1 && key <= 26) {  // GLUT hands Ctrl+letter over as a control character
    char letter = static_cast<char>('A' + key - 1);
    if (shortcut_handler_ && letter != 'A' && letter != 'Z' && letter != 'Y')
      enqueue(Event::SHORTCUT, letter);
    else
      key_stroke(letter, true);
  } else if (key >= 32) {
    enqueue(Event::CHAR, key);
  }
}

// Queues GLUT's arrow, page, Home, End, Insert and Delete keys as a press and a release.
void GLUI::special(int key) {
  if (key == GLUT_KEY_DELETE) {
    key_stroke(KEY_DELETE, false);
  } else if (key >= GLUT_KEY_LEFT && key <= GLUT_KEY_INSERT) {
    key_stroke(KEY_SPECIAL + key, false);
  }
}

// Hands one event to Dear ImGui by writing its io fields, the 1.86 way (1.87 brought the
// io.AddMousePosEvent, AddMouseButtonEvent, AddKeyEvent and AddMouseWheelEvent queue instead).
void GLUI::apply_event(const Event& e) {
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case Event::MOVE: {
      float x = static_cast<float>(e.a), y = static_cast<float>(e.b);
      if (io.MouseDown[0] || io.MouseDown[1] || io.MouseDown[2]) {
        // A drag stays with what its press took, placed as the press was.
        move_dx_ = drag_dx_;
        move_dy_ = drag_dy_;
        move_nowhere_ = drag_nowhere_;
      } else {
        float px = x, py = y;
        move_nowhere_ = e.seen && placement_ && e.seen != placement_ && !place_pointer(*e.seen, &px, &py);
        move_dx_ = px - x;
        move_dy_ = py - y;
      }
      io.MousePos = move_nowhere_ ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(x + move_dx_, y + move_dy_);
      break;
    }
    case Event::LEAVE:
      io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
      move_nowhere_ = true;
      break;
    case Event::BUTTON:
      if (e.b && !io.MouseDown[0] && !io.MouseDown[1] && !io.MouseDown[2]) {
        drag_dx_ = move_dx_;
        drag_dy_ = move_dy_;
        drag_nowhere_ = move_nowhere_;
      }
      io.MouseDown[e.a] = e.b != 0;
      break;
    case Event::KEY:
      io.KeysDown[e.a] = e.b != 0;
      io.KeyCtrl = e.b != 0 && (e.c & 1) != 0;
      io.KeyShift = e.b != 0 && (e.c & 2) != 0;
      break;
    case Event::CHAR:
      io.AddInputCharacter(static_cast<unsigned>(e.a));
      break;
    case Event::WHEEL:
      // Over a spinner's value the wheel steps it; anywhere else it scrolls the panel.
      if (GLUI_Spinner* s = spinner_at(io.MousePos.x, io.MousePos.y)) {
        if (s != wheel_spinner_) wheel_steps_ = 0;
        wheel_spinner_ = s;
        wheel_steps_ += e.a * e.b;
      } else {
        io.MouseWheel += static_cast<float>(e.a);
      }
      break;
    case Event::SHORTCUT:
      shortcut_due_ = static_cast<char>(e.a);
      break;
  }
}

// Dear ImGui samples input once per frame, so a button or key change gets a frame of its own;
// the moves and characters before it are taken together. Typed keys wait while a text box is
// about to take the keyboard, so that none of them is lost on the way.
void GLUI::feed_one_step() {
  ImGui::GetIO().MouseWheel = 0;
  if (queue_.empty()) return;
  const Event& head = queue_.front();
  if (head.type == Event::BUTTON || head.type == Event::KEY || head.type == Event::SHORTCUT) {
    if (head.type != Event::BUTTON && awaiting_focus_) return;
    apply_event(head);
    queue_.pop_front();
    return;
  }
  while (!queue_.empty()) {
    const Event& e = queue_.front();
    if (e.type == Event::BUTTON || e.type == Event::KEY || e.type == Event::SHORTCUT) break;
    if (e.type == Event::CHAR && awaiting_focus_) break;
    apply_event(e);
    queue_.pop_front();
  }
}

namespace {
bool contains(const GLUI_Rect& r, float x, float y) {
  return !r.empty() && x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}
}  // namespace

bool GLUI::place_pointer(const Placement& seen, float* x, float* y) const {
  for (const PlacedControl& was : seen) {
    for (int i = 0; i < 3; ++i) {
      if (!contains(was.parts[i], *x, *y)) continue;
      for (const PlacedControl& now : *placement_) {
        if (now.control != was.control) continue;
        if (now.parts[i].empty()) return false;
        *x += now.parts[i].x0 - was.parts[i].x0;
        *y += now.parts[i].y0 - was.parts[i].y0;
        return true;
      }
      return false;
    }
  }
  for (const PlacedControl& now : *placement_)
    for (const GLUI_Rect& r : now.parts)
      if (contains(r, *x, *y)) return false;
  return true;
}

GLUI_Spinner* GLUI::spinner_at(float x, float y) const {
  if (!placement_) return nullptr;
  for (const PlacedControl& p : *placement_)
    if (p.control->kind() == GLUI_KIND_SPINNER && contains(p.parts[0], x, y))
      return static_cast<GLUI_Spinner*>(const_cast<GLUI_Control*>(p.control));
  return nullptr;
}

// Keeps the placement of the frame just built, a new one only when something moved, so that
// events made while it was on screen can tell whether it still holds.
void GLUI::note_placement() {
  auto now = std::make_shared<Placement>();
  now->reserve(controls_.size());
  for (const GLUI_Control* c : controls_) {
    PlacedControl p{c, {c->rect(), GLUI_Rect(), GLUI_Rect()}};
    if (c->kind() == GLUI_KIND_SPINNER) {
      p.parts[1] = static_cast<const GLUI_Spinner*>(c)->step_down_rect();
      p.parts[2] = static_cast<const GLUI_Spinner*>(c)->step_up_rect();
    }
    now->push_back(p);
  }
  auto same = [](const GLUI_Rect& a, const GLUI_Rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
  };
  if (placement_ && placement_->size() == now->size()) {
    bool moved = false;
    for (size_t i = 0; i < now->size() && !moved; ++i)
      for (int k = 0; k < 3; ++k) moved = moved || !same((*now)[i].parts[k], (*placement_)[i].parts[k]);
    if (!moved) return;
  }
  placement_ = now;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Frames
// ---------------------------------------------------------------------------------------------

void GLUI::reshape(int w, int h) {
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  if (window_id_) glutPostWindowRedisplay(window_id_);
}

bool GLUI::wants_frame() const { return !queue_.empty() || follow_up_ || awaiting_focus_; }

// One labels column for every rollout, right of the deepest indentation, as wide as the widest
// label; one values column right of it. So every row of the panel lines up whatever rollout it
// is in, and the panel keeps its width as rollouts open and close.
void GLUI::layout(GLUI_FrameState& frame) const {
  const ImGuiStyle& st = ImGui::GetStyle();
  int deepest = 0;
  float labels = 0;
  for (const GLUI_Control* c : controls_) {
    if (!c->has_left_label()) continue;
    deepest = std::max(deepest, c->depth());
    labels = std::max(labels, ImGui::CalcTextSize(c->get_name()).x);
  }
  float fh = ImGui::GetFrameHeight();
  frame.scale = scale_;
  frame.gap = std::round(glui_style::kSpinnerArrowGap * scale_);
  frame.label_x = std::floor(st.WindowPadding.x + deepest * st.IndentSpacing);
  frame.value_x = std::floor(frame.label_x + labels +
                             st.ItemSpacing.x * glui_style::kLabelGapInItemSpacings);
  frame.field_width = std::round(glui_style::kFieldWidth * scale_);
  frame.row_right = frame.value_x + frame.field_width + 2 * (frame.gap + fh);
  // Big enough for a hand, and for the two value boxes of an XY pad beside it; even, so that
  // its centre is a whole pixel.
  float pad = std::max(std::round(glui_style::kPadSize * scale_), 2 * fh + frame.gap);
  frame.pad_size = 2 * std::ceil(pad / 2);
  frame.ball_size = std::round(glui_style::kBallSize * scale_);
  frame.inset_right = std::round(glui_style::kInsetRight * scale_);
}

void GLUI::draw_controls(GLUI_FrameState& frame) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width_), static_cast<float>(height_)));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (content_h_ <= max_height_) flags |= ImGuiWindowFlags_NoScrollbar;
  ImGui::Begin("##glui", nullptr, flags);
  // Rollouts' bands go into channels under the rows: one per depth, the rows in the last.
  int depth = 0;
  for (const GLUI_Control* c : controls_)
    if (c->kind() == GLUI_KIND_ROLLOUT) depth = std::max(depth, c->depth() + 1);
  frame.band_channels = depth + 1;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->ChannelsSplit(frame.band_channels);
  dl->ChannelsSetCurrent(depth);
  for (GLUI_Control* c : children()) c->draw_row(frame);
  dl->ChannelsMerge();
  if (frame.tab_from) tab_to_next(frame);
  draw_note();
  // What the contents would need, however large the window is now. ImGuiWindow, its DC cursor
  // extents and its Scroll are Dear ImGui 1.86 internals (imgui_internal.h).
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  ImVec2 max(std::max(w->DC.CursorMaxPos.x, w->DC.IdealMaxPos.x),
             std::max(w->DC.CursorMaxPos.y, w->DC.IdealMaxPos.y));
  // Each band a row lies in stands further in from the right edge: room for them.
  int cw = static_cast<int>(std::ceil(max.x - w->Pos.x + w->Scroll.x + w->WindowPadding.x +
                                      depth * frame.inset_right));
  if (w->ScrollbarY) cw += static_cast<int>(ImGui::GetStyle().ScrollbarSize);  // taller than the screen
  int ch = static_cast<int>(std::ceil(max.y - w->Pos.y + w->Scroll.y + w->WindowPadding.y));
  if (cw != content_w_ || ch != content_h_) frame.follow_up = true;
  content_w_ = cw;
  content_h_ = ch;
  ImGui::End();
}

// Clears the current (panel) window to the style's background, draws the frame's Dear ImGui
// draw data with the OpenGL 2 back end, and swaps.
void GLUI::render_gl() {
  glViewport(0, 0, width_, height_);
  const ImVec4& bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  glClearColor(bg.x, bg.y, bg.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
  glutSwapBuffers();
}

// Asks GLUT once for the size the last frame's contents took (at least 50 x 30, no taller than
// max_height_); a headless panel takes that size at once and wants another frame.
void GLUI::resize_to_contents() {
  int w = std::max(content_w_, 50);
  int h = std::min(std::max(content_h_, 30), max_height_);
  if (w == width_ && h == height_) return;
  if (!window_id_) {  // headless: the new size holds at once, as a window manager would grant it
    width_ = w;
    height_ = h;
    follow_up_ = true;
  } else if (w != requested_w_ || h != requested_h_) {
    glutReshapeWindow(w, h);  // the reshape callback brings the new size, and another frame
    requested_w_ = w;
    requested_h_ = h;
  }
}

// One Dear ImGui frame: every control re-reads its live variable, then the panel is laid out and
// drawn with the input fed so far. Leaves the frame open for ImGui::Render or ImGui::EndFrame.
void GLUI::build_frame(GLUI_FrameState& frame, bool shown) {
  for (GLUI_Control* c : controls_) {
    c->forget_rects();
    c->pull_live();
  }
  if (window_id_ && shown) ImGui_ImplOpenGL2_NewFrame();
  ImGui::NewFrame();
  frame.glui = this;
  frame.time = ImGui::GetTime();
  frame.wheel_spinner = wheel_spinner_;  // taken by this frame alone, not by a second layout
  frame.wheel_steps = wheel_steps_;
  wheel_spinner_ = nullptr;
  wheel_steps_ = 0;
  layout(frame);
  draw_controls(frame);
  show_tooltip(frame);
}

// A tooltip appears once the pointer has rested on a row for a moment with no button down, and
// goes with the pointer or a press. Waiting for it needs no frames: the idle work posts one
// redraw when it is due. It is drawn here rather than as a Dear ImGui tooltip window, which
// stays hidden for the frame it (re)appears in to measure itself: with nothing else moving no
// frame would follow to show it.
void GLUI::show_tooltip(const GLUI_FrameState& frame) {
  shown_tooltip_.clear();
  tooltip_rect_ = GLUI_Rect();
  bool pressed = ImGui::IsAnyMouseDown();
  if (frame.hovered != hovered_ || pressed) {
    hovered_ = frame.hovered;
    hovered_since_ = frame.time;
  }
  tooltip_due_ = -1;
  if (!hovered_ || pressed || !hovered_->tooltip()[0]) return;
  double waited = frame.time - hovered_since_;
  if (waited < kTooltipDelay) {
    tooltip_due_ = glui_clock() + (kTooltipDelay - waited);
    return;
  }
  const ImGuiStyle& st = ImGui::GetStyle();
  const char* text = hovered_->tooltip();
  float margin = st.ItemSpacing.y, w = static_cast<float>(width_), h = static_cast<float>(height_);
  ImVec2 pad = st.WindowPadding;
  float wrap = std::max(std::min(w - 2 * (margin + pad.x), ImGui::GetFontSize() * kTooltipEms),
                        ImGui::GetFontSize());
  ImVec2 size = ImGui::CalcTextSize(text, nullptr, false, wrap);
  GLUI_Rect r = glui_place_beside(size.x + 2 * pad.x, size.y + 2 * pad.y, frame.hovered_row,
                                  frame.editing, ImGui::GetIO().MousePos.x, w, h, margin, margin);
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  ImVec2 a(r.x0, r.y0), b(r.x1, r.y1);
  dl->AddRectFilled(a, b, ImGui::GetColorU32(ImGuiCol_PopupBg), st.PopupRounding);
  dl->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_Border), st.PopupRounding);
  dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(a.x + pad.x, a.y + pad.y),
              ImGui::GetColorU32(ImGuiCol_Text), text, nullptr, wrap);
  shown_tooltip_ = text;
  tooltip_rect_ = r;
}

// Input that queued up while frames came slowly (a flood of clicks, a busy main loop) is worked
// off at once, each step in a toolkit frame that is laid out but not drawn, so the frame shown
// next already holds all of it; then the frame that is shown.
void GLUI::run_frame(float dt) {
  if (!ctx_) return;  // detached: a tree to read, never drawn
  double now = glui_clock();
  if (!(dt > 0)) {
    dt = last_frame_time_ < 0 ? 1.0f / 60.0f : static_cast<float>(now - last_frame_time_);
    dt = std::min(std::max(dt, 1e-4f), 1.0f);
  }
  // The time since the last frame passes before the first step: a press waiting here was made
  // at about now, and an arrow it holds must not count that time as held. Every step takes an
  // event, or waits (boundedly) for a text box to take the keyboard.
  for (int n = 0; !queue_.empty() && n < 2 * kMaxQueuedInput; ++n) {
    toolkit_frame(dt, false);
    dt = kRelayoutDelta;
  }
  last_frame_time_ = now;
  toolkit_frame(dt, true);
}

// One frame in the panel's own context: a step of queued input, layout and controls; when it is
// shown, GL rendering (windowed), sizing, the cursor and the layout for tests too. The callbacks
// of the controls worked come last.
void GLUI::toolkit_frame(float dt, bool shown) {
  int previous_window = 0;
  if (window_id_ && shown) {
    previous_window = glutGetWindow();
    if (previous_window != window_id_) glutSetWindow(window_id_);
  }
  GLUI_FrameState frame;
  {
    ContextScope scope(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = dt;
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    feed_one_step();
    build_frame(frame, shown);
    if (frame.user_changed && shown) {
      // A control drawn before the one that changed (a spinner's field before its arrows) still
      // shows the old value: lay the panel out once more with no new input, and show that, so
      // nothing looks unchanged after a click however still the mouse stays.
      ImGui::EndFrame();
      io.DeltaTime = kRelayoutDelta;
      io.MouseWheel = 0;
      GLUI_FrameState again;
      build_frame(again);
      frame.follow_up = frame.follow_up || again.follow_up;
      frame.awaiting_focus = frame.awaiting_focus || again.awaiting_focus;
      frame.focus_arrived = frame.focus_arrived || again.focus_arrived;
      frame.cursor = again.cursor;
      frame.callbacks.insert(frame.callbacks.end(), again.callbacks.begin(), again.callbacks.end());
    }
    if (shown) {
      ImGui::Render();
      if (window_id_) render_gl();
    } else {
      ImGui::EndFrame();
    }
  }
  note_placement();
  if (frame.awaiting_focus && !frame.focus_arrived) {
    awaiting_focus_ = ++awaiting_focus_frames_ <= kFocusWaitFrames;
  } else {
    awaiting_focus_ = false;
    awaiting_focus_frames_ = 0;
  }
  follow_up_ = frame.follow_up || !frame.callbacks.empty();
  if (shown) {
    ++frame_count_;
    shown_ = placement_;
    redraw_posted_ = redraw_deferred_ = false;
    resize_to_contents();
    if (!layout_file_.empty()) write_layout();
    int cursor = frame.cursor >= 0 ? frame.cursor : GLUT_CURSOR_LEFT_ARROW;
    if (cursor != cursor_) {
      cursor_ = cursor;
      if (window_id_) glutSetCursor(cursor);  // the panel window is current here
    }
    if (window_id_) {
      if (wants_frame()) glutPostWindowRedisplay(window_id_);
      if (previous_window && previous_window != window_id_) glutSetWindow(previous_window);
    }
  }
  // Last, as a callback may do anything, even end the program.
  for (const auto& call : frame.callbacks) call.first(call.second);
  if (shortcut_due_) {
    char letter = shortcut_due_;
    shortcut_due_ = 0;
    shortcut_handler_(letter);
  }
}

// Tab and Shift-Tab from a spinner's typing go on to the next or previous spinner on screen, its
// text selected; past the last one they come round to the first.
void GLUI::tab_to_next(GLUI_FrameState& frame) {
  std::vector<GLUI_Spinner*> shown;
  int from = -1;
  for (GLUI_Control* c : controls_) {
    if (c->kind() != GLUI_KIND_SPINNER || !c->is_shown()) continue;
    if (c == frame.tab_from) from = static_cast<int>(shown.size());
    shown.push_back(static_cast<GLUI_Spinner*>(c));
  }
  if (from < 0 || shown.size() < 2) return;
  int n = static_cast<int>(shown.size());
  shown[((from + frame.tab_direction) % n + n) % n]->begin_typing(frame);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The layout for tests
// ---------------------------------------------------------------------------------------------

namespace {

// "x0 y0 x1 y1" in whole pixels that cover the rectangle, or "-" for an empty one.
std::string rect_text(const GLUI_Rect& r) {
  if (r.empty()) return "-";
  char text[96];
  std::snprintf(text, sizeof text, "%d %d %d %d", static_cast<int>(std::floor(r.x0)),
                static_cast<int>(std::floor(r.y0)), static_cast<int>(std::ceil(r.x1)),
                static_cast<int>(std::ceil(r.y1)));
  return text;
}

// "PARENT>LABEL", as scripts name a control.
std::string full_name(const GLUI_Control* c) {
  const GLUI_Control* p = c->parent_control();
  return std::string(p ? p->get_name() : "") + '>' + c->get_name();
}

// The text with line breaks and the field separator made blanks, for a line of its own.
std::string one_line(const char* text) {
  std::string s = text;
  for (char& ch : s)
    if (ch == '\n' || ch == '|') ch = ' ';
  return s;
}

const char* cursor_name(int cursor) {
  switch (cursor) {
    case GLUT_CURSOR_LEFT_RIGHT: return "left-right";
    case GLUT_CURSOR_UP_DOWN: return "up-down";
    case GLUT_CURSOR_CROSSHAIR: return "crosshair";
    case GLUT_CURSOR_CYCLE: return "cycle";
    default: return "arrow";
  }
}

}  // namespace

std::string GLUI::layout_text() const {
  static const char* const kinds[] = {"rollout",  "spinner", "translation", "rotation",
                                      "checkbox", "button",  "separator"};
  std::string text;
  for (const GLUI_Control* c : controls_) {
    if (!c->is_shown() || (c->rect().empty() && c->kind() != GLUI_KIND_SEPARATOR)) continue;
    const GLUI_Control* p = c->parent_control();
    std::string state = "-", down = "-", up = "-", limits = "-";
    if (c->kind() == GLUI_KIND_ROLLOUT) {
      state = static_cast<const GLUI_Rollout*>(c)->is_open() ? "1" : "0";
    } else if (c->kind() == GLUI_KIND_ROTATION) {
      state = static_cast<const GLUI_Rotation*>(c)->is_spinning() ? "1" : "0";
    } else if (c->kind() == GLUI_KIND_SPINNER) {
      const auto* s = static_cast<const GLUI_Spinner*>(c);
      down = rect_text(s->step_down_rect());
      up = rect_text(s->step_up_rect());
      if (s->limit_type() == GLUI_LIMIT_CLAMP) {
        char both[64];
        std::snprintf(both, sizeof both, "%g %g", s->low_limit(), s->high_limit());
        limits = both;
      }
    }
    text += std::string(kinds[c->kind()]) + '|' + (p ? p->get_name() : "") + '|' + c->get_name() +
            '|' + rect_text(c->rect()) + '|' + c->shown_text() + '|' + state + '|' + down + '|' +
            up + '|' + limits + '\n';
    if (c->kind() == GLUI_KIND_SPINNER && static_cast<const GLUI_Spinner*>(c)->note()[0]) {
      const auto* s = static_cast<const GLUI_Spinner*>(c);
      text += "note|" + full_name(c) + "||" + rect_text(s->note_rect()) + '|' + one_line(s->note()) +
              "|-|-|-|-\n";
    }
  }
  text += "pointer|" + (hovered_ ? full_name(hovered_) : std::string("-")) + "||-|" +
          cursor_name(cursor_) + "|-|-|-|-\n";
  if (!shown_tooltip_.empty())
    text += "tooltip|" + full_name(hovered_) + "||" + rect_text(tooltip_rect_) + '|' +
            one_line(shown_tooltip_.c_str()) + "|-|-|-|-\n";
  if (!note_.empty()) text += "note|||" + rect_text(note_rect_) + '|' + note_ + "|-|-|-|-\n";
  return text;
}

// Replaced whole (a new file renamed over the old), so a reader never sees half of it; rewritten
// only when it changes.
void GLUI::write_layout() {
  // How many frames were shown, in a file beside it: scripts tell from it whether the panel
  // redraws while nothing changes.
  std::string frames_tmp = layout_file_ + ".frames.new";
  if (FILE* f = std::fopen(frames_tmp.c_str(), "w")) {
    bool ok = std::fprintf(f, "%d\n", frame_count_) > 0;
    if (std::fclose(f) == 0 && ok) std::rename(frames_tmp.c_str(), (layout_file_ + ".frames").c_str());
  }
  std::string text = layout_text();
  if (text == layout_written_) return;
  std::string tmp = layout_file_ + ".new";
  if (FILE* f = std::fopen(tmp.c_str(), "w")) {
    bool ok = std::fputs(text.c_str(), f) >= 0;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), layout_file_.c_str()) == 0) layout_written_ = text;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Tooltips
// ---------------------------------------------------------------------------------------------

bool GLUI::set_tooltip(const char* parent, const char* label, const char* text) {
  std::string p = parent ? parent : "", l = label ? label : "";
  for (GLUI_Control* c : controls_) {
    const GLUI_Control* up = c->parent_control();
    if (l == c->get_name() && p == (up ? up->get_name() : "")) {
      c->set_tooltip(text);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Program-side redraws and idle work
// ---------------------------------------------------------------------------------------------

void GLUI::sync_live() {
  if (detached_ || redraw_posted_ || redraw_deferred_) return;
  for (const GLUI_Control* c : controls_) {
    if (c->is_shown() && c->differs_from_live()) {
      request_program_redraw();
      return;
    }
  }
}

// Changes the program makes are shown at a pace a person can follow: a redraw at most every
// redraw_interval_, the rest deferred to the idle work.
void GLUI::request_program_redraw() {
  if (redraw_posted_) return;
  if (last_frame_time_ < 0 || glui_clock() - last_frame_time_ >= redraw_interval_)
    post_redraw();
  else
    redraw_deferred_ = true;
}

void GLUI::post_redraw() {
  redraw_posted_ = true;
  redraw_deferred_ = false;
  if (window_id_) glutPostWindowRedisplay(window_id_);
}

void GLUI::show_note(const std::string& text, double seconds) {
  note_ = text;
  note_until_ = glui_clock() + seconds;
  post_redraw();
}

// A bar across the window's foot, over the controls there, so it shows however the panel is
// scrolled and without resizing the window for a few seconds.
void GLUI::draw_note() {
  note_rect_ = GLUI_Rect();
  if (note_.empty()) return;
  const ImGuiStyle& st = ImGui::GetStyle();
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float room = w - 2 * st.WindowPadding.x;
  std::string shown = note_;
  // Too long for one line: its end, where the file name is, after an ellipsis.
  for (size_t cut = 1; ImGui::CalcTextSize(shown.c_str()).x > room && cut < note_.size(); ++cut)
    shown = "..." + note_.substr(cut);
  const float line = ImGui::GetTextLineHeight() + 2 * st.FramePadding.y;
  note_rect_ = GLUI_Rect{0, std::max(0.0f, h - line), w, h};
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(note_rect_.x0, note_rect_.y0), ImVec2(note_rect_.x1, note_rect_.y1),
                    ImGui::GetColorU32(glui_style::kNoteColour));
  dl->AddText(ImVec2(st.WindowPadding.x, note_rect_.y0 + st.FramePadding.y), IM_COL32_WHITE, shown.c_str());
}

void GLUI::idle_work(float seconds) {
  if (!note_.empty() && glui_clock() >= note_until_) {
    note_.clear();
    post_redraw();
  }
  bool turned_shown = false;
  for (GLUI_Control* c : controls_) {
    if (c->kind() != GLUI_KIND_ROTATION) continue;
    if (static_cast<GLUI_Rotation*>(c)->advance_spin(seconds) && c->is_shown()) turned_shown = true;
  }
  if (turned_shown) request_program_redraw();
  if (tooltip_due_ >= 0 && glui_clock() >= tooltip_due_) {
    tooltip_due_ = -1;
    post_redraw();
  }
  if (redraw_deferred_ && glui_clock() - last_frame_time_ >= redraw_interval_) post_redraw();
}
