// panel_window.cpp - GLUI, one panel: its Dear ImGui context and font, tooltips attached by
// label, the note along its foot, sync_live and the paced redraws the program side asks for, the
// idle work, and the observers told of each frame shown. Its input queue is in input_queue.cpp,
// its frames in panel_frame.cpp; the layout scripts read is reported from outside it
// (layout_report.h).
//
// Index:
//  [SECTION] Creation
//  [SECTION] Tooltips
//  [SECTION] Program-side redraws and idle work
//  [SECTION] Frame observers
#include <GL/freeglut.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include <imgui.h>

#include "glui/font.h"
#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"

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
  glui_load_font(io.Fonts, glui_style::kFontFile, std::round(glui_style::kFontPixels * scale_));
  io.Fonts->Build();
  glui_style::apply_panel_style(scale_);
  ImGui::SetCurrentContext(previous);
}


// ---------------------------------------------------------------------------------------------
// [SECTION] Tooltips
// ---------------------------------------------------------------------------------------------


GLUI_Control* GLUI::control_labelled(const char* parent, const char* label) const {
  std::string p = parent ? parent : "", l = label ? label : "";
  for (GLUI_Control* c : controls_) {
    const GLUI_Control* up = c->parent_control();
    if (l == c->get_name() && p == (up ? up->get_name() : "")) return c;
  }
  return nullptr;
}

bool GLUI::set_tooltip(const char* parent, const char* label, const char* text) {
  GLUI_Control* c = control_labelled(parent, label);
  if (c) c->set_tooltip(text);
  return c != nullptr;
}


// ---------------------------------------------------------------------------------------------
// [SECTION] Program-side redraws and idle work
// ---------------------------------------------------------------------------------------------


void GLUI::sync_live() {
  if (is_detached() || redraw_posted_ || redraw_deferred_) return;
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

// ---------------------------------------------------------------------------------------------
// [SECTION] Frame observers
// ---------------------------------------------------------------------------------------------

void GLUI::add_frame_observer(std::unique_ptr<GLUI_FrameObserver> observer) {
  if (observer) observers_.push_back(std::move(observer));
}
