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
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

#include "glui/font.h"
#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"
#include "glui/window_system.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] Creation
// ---------------------------------------------------------------------------------------------


void GLUI::open_imgui() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ctx_ = ImGui::CreateContext();
  close_context_ = [](ImGuiContext* ctx) { ImGui::DestroyContext(ctx); };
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



// ---------------------------------------------------------------------------------------------
// [SECTION] Program-side redraws and idle work
// ---------------------------------------------------------------------------------------------


void GLUI::show_note(const std::string& text, double seconds) {
  note_ = text;
  note_until_ = glui_clock() + seconds;
  post_redraw();
}

namespace {

// The width of text in font at its size, blanks at its end not counted.
float text_width(const ImFont* font, const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos) return 0;
  const char* b = text.c_str();
  return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, b, b + end + 1).x;
}

// text in lines no wider than room, each as long as it can be: broken after a blank or a '/' (a
// path's folders), a piece too long for a line of its own broken between two characters. The
// lines put together are the text again.
std::vector<std::string> wrap_note(const std::string& text, float room, const ImFont* font) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of(" /", at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string piece = text.substr(at, end - at);
    at = end;
    if (text_width(font, line + piece) <= room) {
      line += piece;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    while (text_width(font, piece) > room) {
      size_t cut = 0;  // the longest start that fits, whole UTF-8 characters, at least one
      for (size_t next = 1; next <= piece.size(); ++next) {
        if (next < piece.size() && (static_cast<unsigned char>(piece[next]) & 0xC0) == 0x80) continue;
        if (cut && text_width(font, piece.substr(0, next)) > room) break;
        cut = next;
      }
      lines.push_back(piece.substr(0, cut));
      piece.erase(0, cut);
    }
    line = piece;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// The note lies at the window's foot over the controls there, so it shows however the panel is
// scrolled and without resizing the window (nothing under the pointer moves when it comes or
// goes); so that nothing under it is worked through it, a pointer resting on it is on no
// control. It is laid out with the font alone, before the frame starts, as where the pointer is
// for that frame depends on it.
void GLUI::lay_out_note() {
  note_rect_ = GLUI_Rect();
  if (note_.empty()) {
    note_lines_.clear();
    note_wrapped_.clear();
    hide_pointer_under_note();
    return;
  }
  const ImGuiStyle& st = ImGui::GetStyle();
  const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // Wrapped again only when the note, the width or the font changed: it shows for many frames.
  const float room = std::max(w - 2 * st.WindowPadding.x, font->FontSize);
  if (note_ != note_wrapped_ || room != note_wrapped_room_ || font->FontSize != note_wrapped_font_) {
    note_lines_ = wrap_note(note_, room, font);
    note_wrapped_ = note_;
    note_wrapped_room_ = room;
    note_wrapped_font_ = font->FontSize;
  }
  const float tall = note_lines_.size() * font->FontSize + 2 * st.FramePadding.y;
  // Up to the top of a row it would cut through, so that every row shows whole or not at all.
  float top = h - tall;
  for (const GLUI_Control* c : controls_)
    for (const GLUI_Rect& r : {c->rect(), c->label_rect()})
      if (!r.empty() && r.y0 < top && r.y1 > top) top = r.y0 - std::floor(st.ItemSpacing.y / 2);
  note_rect_ = GLUI_Rect{0, std::max(0.0f, top), w, h};
  hide_pointer_under_note();
}

// A pointer taken off the controls by the note comes back to them where it rests once the note
// has gone from under it (a second click there reaches what it shows now); while a button is
// held it stays as the press took it.
void GLUI::hide_pointer_under_note() {
  ImGuiIO& io = ImGui::GetIO();
  if (ImGui::IsAnyMouseDown()) return;
  if (pointer_hidden_ && !on_a_note(hidden_x_, hidden_y_)) {
    io.MousePos = ImVec2(hidden_x_, hidden_y_);
    move_nowhere_ = pointer_hidden_ = false;
  }
  if (on_a_note(io.MousePos.x, io.MousePos.y)) {
    hidden_x_ = io.MousePos.x;
    hidden_y_ = io.MousePos.y;
    pointer_hidden_ = true;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    move_nowhere_ = true;
  }
}

bool GLUI::pointer_on_note() const {
  return mouse_x_ >= 0 && note_rect_.contains(static_cast<float>(mouse_x_), static_cast<float>(mouse_y_));
}

// A note taller than the window loses its end, never its beginning.
void GLUI::draw_note() {
  if (note_rect_.empty()) return;
  const ImGuiStyle& st = ImGui::GetStyle();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(note_rect_.x0, note_rect_.y0), ImVec2(note_rect_.x1, note_rect_.y1),
                    ImGui::GetColorU32(glui_style::kNoteColour));
  const float line = ImGui::GetFontSize();
  // The lines in the middle of the rectangle, or from its top when they are more than it holds.
  const float block = line * static_cast<float>(note_lines_.size());
  float y = note_rect_.y0 + std::max(st.FramePadding.y, std::floor((note_rect_.height() - block) / 2));
  for (const std::string& text : note_lines_) {
    dl->AddText(ImVec2(st.WindowPadding.x, y), IM_COL32_WHITE, text.c_str());
    y += line;
  }
}

void GLUI::idle_work(float seconds) {
  if (!note_.empty() && glui_clock() >= note_until_ && !pointer_on_note()) {
    note_.clear();
    post_redraw();
  }
  bool turned_shown = false;
  for (GLUI_Control* c : controls_) {
    if (c->kind() != GLUI_KIND_ROTATION) continue;
    if (static_cast<GLUI_Rotation*>(c)->advance_spin(seconds) && c->is_shown()) turned_shown = true;
  }
  if (turned_shown) request_program_redraw();
  if (wake_due_ >= 0 && glui_clock() >= wake_due_) {
    wake_due_ = -1;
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
