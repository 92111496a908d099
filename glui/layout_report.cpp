// layout_report.cpp - the panel's layout as lines for end-to-end scripts, and the observer that
// writes them to a file after the frames shown.
#include "glui/layout_report.h"

#include "glui/window_system.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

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
    case glui_ws::kCursorLeftRight: return "left-right";
    case glui_ws::kCursorUpDown: return "up-down";
    case glui_ws::kCursorCrosshair: return "crosshair";
    case glui_ws::kCursorCycle: return "cycle";
    default: return "arrow";
  }
}

}  // namespace

std::string glui_layout_text(const GLUI& glui) {
  static const char* const kinds[] = {"rollout",  "spinner", "translation", "rotation",
                                      "checkbox", "button",  "separator"};
  std::string text;
  for (const GLUI_Control* c : glui.controls()) {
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
  const GLUI_Control* hovered = glui.hovered();
  text += "pointer|" + (hovered ? full_name(hovered) : std::string("-")) + "||-|" +
          cursor_name(glui.cursor()) + "|-|-|-|-\n";
  if (glui.shown_tooltip()[0])
    text += "tooltip|" + full_name(hovered) + "||" + rect_text(glui.tooltip_rect()) + '|' +
            one_line(glui.shown_tooltip()) + "|-|-|-|-\n";
  if (!glui.shown_note().empty())
    text += "note|||" + rect_text(glui.note_rect()) + '|' + one_line(glui.shown_note().c_str()) + "|-|-|-|-\n";
  return text;
}

GLUI_LayoutReport::GLUI_LayoutReport(std::string file) : file_(std::move(file)) {}

// Replaced whole (a new file renamed over the old), so a reader never sees half of it; rewritten
// only when it changes. How many frames were shown goes to a file beside it after every frame
// shown: scripts tell from it whether the panel redraws while nothing changes.
void GLUI_LayoutReport::frame_shown(const GLUI& glui) {
  std::string frames_tmp = file_ + ".frames.new";
  if (FILE* f = std::fopen(frames_tmp.c_str(), "w")) {
    bool ok = std::fprintf(f, "%d\n", glui.frame_count()) > 0;
    if (std::fclose(f) == 0 && ok) std::rename(frames_tmp.c_str(), (file_ + ".frames").c_str());
  }
  std::string text = glui_layout_text(glui);
  if (text == written_) return;
  std::string tmp = file_ + ".new";
  if (FILE* f = std::fopen(tmp.c_str(), "w")) {
    bool ok = std::fputs(text.c_str(), f) >= 0;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), file_.c_str()) == 0) written_ = text;
  }
}

void GLUI_LayoutReport::attach_if_asked(GLUI* glui) {
  const char* file = std::getenv("GLUI_LAYOUT_FILE");
  if (file && *file) glui->add_frame_observer(std::make_unique<GLUI_LayoutReport>(file));
}
