// outline_view.cpp - the "Scene Graph" window's events and layout as plain arithmetic.
#include "outline/outline_view.h"

#include <algorithm>

const char* const OUTLINE_BUTTON_LABELS[OUTLINE_BUTTONS] = {"Step Mode", "< Previous", "Next >", "Play"};

OutlineLayout outline_layout(const std::vector<int>& depths) {
  OutlineLayout l;
  int y = kOutlineMargin + kOutlineRowHeight + 6;  // under the heading
  for (int depth : depths) {
    const int x = kOutlineMargin + depth * kOutlineIndent;
    l.rows.push_back({x, y, kOutlineWidth - kOutlineMargin - x, kOutlineRowHeight});
    y += kOutlineRowHeight;
  }
  y += 10;
  const int w = (kOutlineWidth - 2 * kOutlineMargin - 3 * 8) / OUTLINE_BUTTONS;
  for (int b = 0; b < OUTLINE_BUTTONS; ++b) l.buttons[b] = {kOutlineMargin + b * (w + 8), y, w, 24};
  l.step_line_y = y + 24 + 20;
  l.details_y = l.step_line_y + 2 * 16 + 12;
  return l;
}

namespace {

// Step mode's walk goes from 0 to count; moving it turns step mode on and pauses play.
bool step_to(OutlineState& s, int step, int count) {
  s.stepping = true;
  s.playing = false;
  s.step = std::max(0, std::min(count, step));
  return true;
}

}  // namespace

bool outline_hover(OutlineState& s, const OutlineLayout& layout, int x, int y) {
  int row = -1;
  for (size_t i = 0; i < layout.rows.size(); ++i)
    if (layout.rows[i].contains(x, y)) row = static_cast<int>(i);
  if (row == s.hovered) return false;
  s.hovered = row;
  return true;
}

bool outline_leave(OutlineState& s) {
  if (s.hovered < 0) return false;
  s.hovered = -1;
  return true;
}

bool outline_click(OutlineState& s, const OutlineLayout& layout, int x, int y, int count) {
  for (size_t i = 0; i < layout.rows.size(); ++i)
    if (layout.rows[i].contains(x, y)) {
      const int row = static_cast<int>(i);
      s.focused = s.focused == row ? -1 : row;
      return true;
    }
  if (layout.buttons[OUTLINE_STEP_MODE].contains(x, y)) return outline_key(s, OUTLINE_KEY_STEP, count);
  if (layout.buttons[OUTLINE_PREVIOUS].contains(x, y)) return outline_key(s, OUTLINE_KEY_LEFT, count);
  if (layout.buttons[OUTLINE_NEXT].contains(x, y)) return outline_key(s, OUTLINE_KEY_RIGHT, count);
  if (layout.buttons[OUTLINE_PLAY].contains(x, y)) return outline_key(s, OUTLINE_KEY_SPACE, count);
  return false;
}

bool outline_key(OutlineState& s, OutlineKey key, int count) {
  switch (key) {
    case OUTLINE_KEY_UP:
      s.focused = s.focused <= 0 ? count - 1 : s.focused - 1;
      return true;
    case OUTLINE_KEY_DOWN:
      s.focused = s.focused < 0 || s.focused >= count - 1 ? 0 : s.focused + 1;
      return true;
    case OUTLINE_KEY_LEFT: return step_to(s, s.stepping ? s.step - 1 : count - 1, count);
    case OUTLINE_KEY_RIGHT: return step_to(s, s.stepping ? s.step + 1 : 1, count);
    case OUTLINE_KEY_HOME: return step_to(s, 0, count);
    case OUTLINE_KEY_END: return step_to(s, count, count);
    case OUTLINE_KEY_SPACE:
      if (s.playing) {
        s.playing = false;
        return true;
      }
      // Play from the start when the walk stands at its end (or is not being stepped).
      if (!s.stepping || s.step >= count) step_to(s, 0, count);
      s.playing = true;
      return true;
    case OUTLINE_KEY_STEP:
      s.stepping = !s.stepping;
      s.playing = false;
      s.step = s.stepping ? 0 : count;
      return true;
    case OUTLINE_KEY_ESCAPE:
      if (s.focused < 0) return false;
      s.focused = -1;
      return true;
  }
  return false;
}

bool outline_play_beat(OutlineState& s, int count) {
  if (!s.playing) return false;
  s.step = std::min(count, s.step + 1);
  if (s.step >= count) s.playing = false;
  return true;
}
