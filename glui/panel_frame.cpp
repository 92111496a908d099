// panel_frame.cpp - GLUI's frames: a toolkit frame takes a step of queued input, lays the panel
// out and draws its controls; run_frame works the queue off in frames laid out but not drawn,
// then shows one (OpenGL rendering, the window sized to its contents, the cursor, the frame
// observers told), and calls the callbacks of the controls worked last.
//
// Index:
//  [SECTION] Layout and drawing
//  [SECTION] Running frames
#include <algorithm>
#include <cmath>

#include <imgui.h>
// Dear ImGui 1.86's internal header, for the content extent in draw_controls: ImGuiWindow and its
// DC fields are not public interface and change between versions.
#include <imgui_internal.h>

#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"
#include "glui/window_system.h"

namespace {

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

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Layout and drawing
// ---------------------------------------------------------------------------------------------


void GLUI::reshape(int w, int h) {
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  if (window_id_) glui_ws::post_redisplay(window_id_);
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
  // A field's note over the last rows: the window grows to hold it (no row moves for it).
  max.y = std::max(max.y, frame.notes_bottom);
  int ch = static_cast<int>(std::ceil(max.y - w->Pos.y + w->Scroll.y + w->WindowPadding.y));
  if (cw != content_w_ || ch != content_h_) frame.follow_up = true;
  content_w_ = cw;
  content_h_ = ch;
  ImGui::End();
}

// Clears the current (panel) window to the style's background, draws the frame's Dear ImGui
// draw data with the window system's renderer, and swaps.
void GLUI::render_gl() {
  const ImVec4& bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  glui_ws::renderer_draw(ImGui::GetDrawData(), width_, height_, bg.x, bg.y, bg.z);
  glui_ws::swap_buffers();
}

// Asks the window system once for the size the last frame's contents took (at least 50 x 30, no taller than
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
    glui_ws::resize_current_window(w, h);  // the reshape callback brings the new size, and another frame
    requested_w_ = w;
    requested_h_ = h;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Running frames
// ---------------------------------------------------------------------------------------------

// One Dear ImGui frame: every control re-reads its live variable, then the panel is laid out and
// drawn with the input fed so far. Leaves the frame open for ImGui::Render or ImGui::EndFrame.
void GLUI::build_frame(GLUI_FrameState& frame, bool shown) {
  for (GLUI_Control* c : controls_) {
    c->forget_rects();
    c->pull_live();
  }
  if (window_id_ && shown) glui_ws::renderer_new_frame();
  ImGui::NewFrame();
  frame.glui = this;
  frame.time = ImGui::GetTime();
  frame.wheel_spinner = wheel_spinner_;  // taken by this frame alone, not by a second layout
  frame.wheel_steps = wheel_steps_;
  frame.clicked = clicked_;
  wheel_spinner_ = nullptr;
  wheel_steps_ = 0;
  clicked_ = nullptr;
  layout(frame);
  frame.foot_note = note_rect_;
  if (mouse_x_ >= 0) {
    const float y = static_cast<float>(mouse_y_), half = ImGui::GetFrameHeight() / 2;
    frame.pointer_band = GLUI_Rect{0, y - half, static_cast<float>(width_), y + half};
  }
  draw_controls(frame);
  show_tooltip(frame);
}

// A tooltip appears once the pointer has rested on a row for a moment with no button down, and
// goes with the pointer or a press. It keeps out of the way of work: none while a field is typed
// into, and after a press, a key or the wheel none until a move takes the pointer to another
// control (a click on a header would otherwise have its tooltip lie over the rows it opened).
// Waiting for it needs no frames: the idle work posts one redraw when it is due. It is drawn
// here rather than as a Dear ImGui tooltip window, which stays hidden for the frame it
// (re)appears in to measure itself: with nothing else moving no frame would follow to show it.
void GLUI::show_tooltip(GLUI_FrameState& frame) {
  shown_tooltip_.clear();
  tooltip_rect_ = GLUI_Rect();
  bool pressed = ImGui::IsAnyMouseDown();
  if (frame.hovered != hovered_ || pressed) {
    if (frame.hovered != hovered_ && pointer_moved_ && !pressed) tooltip_quiet_ = false;
    hovered_ = frame.hovered;
    hovered_since_ = frame.time;
  }
  pointer_moved_ = false;
  if (!hovered_ || pressed || tooltip_quiet_ || frame.typing || !hovered_->tooltip()[0]) return;
  double waited = frame.time - hovered_since_;
  if (waited < kTooltipDelay) {
    frame.wake_after(kTooltipDelay - waited);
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
                                  note_rect_, ImGui::GetIO().MousePos.x, w, h, margin, margin);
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
  if (is_detached()) return;  // a tree to read, never drawn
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
    previous_window = glui_ws::current_window();
    if (previous_window != window_id_) glui_ws::set_current_window(window_id_);
  }
  GLUI_FrameState frame;
  {
    ContextScope scope(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = dt;
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    feed_one_step();
    lay_out_note();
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
      if (again.wake_in >= 0) frame.wake_after(again.wake_in);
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
  wake_due_ = frame.wake_in >= 0 ? glui_clock() + frame.wake_in : -1;
  if (shown) {
    ++frame_count_;
    shown_ = placement_;
    redraw_posted_ = redraw_deferred_ = false;
    resize_to_contents();
    for (const auto& observer : observers_) observer->frame_shown(*this);
    int cursor = frame.cursor >= 0 ? frame.cursor : glui_ws::kCursorLeftArrow;
    if (cursor != cursor_) {
      cursor_ = cursor;
      if (window_id_) glui_ws::set_cursor(cursor);  // the panel window is current here
    }
    if (window_id_) {
      if (wants_frame()) glui_ws::post_redisplay(window_id_);
      if (previous_window && previous_window != window_id_) glui_ws::set_current_window(previous_window);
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

const GLUI_Spinner* GLUI::commit_typing() {
  if (!ctx_) return nullptr;
  ContextScope scope(ctx_);
  GLUI_FrameState frame;
  frame.glui = this;
  frame.time = ImGui::GetTime();
  const GLUI_Spinner* refused = nullptr;
  for (GLUI_Control* c : controls_) {
    if (c->kind() != GLUI_KIND_SPINNER) continue;
    auto* s = static_cast<GLUI_Spinner*>(c);
    if (!s->is_typing()) continue;
    s->apply_typing(frame);
    if (s->is_refused() && !refused) refused = s;
  }
  if (frame.follow_up) {
    follow_up_ = true;
    awaiting_focus_ = awaiting_focus_ || frame.awaiting_focus;
    if (window_id_) glui_ws::post_redisplay(window_id_);
  }
  for (const auto& call : frame.callbacks) call.first(call.second);
  return refused;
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
