// input_queue.cpp - GLUI's input queue: GLUT's mouse and keyboard input queued as events, each
// stamped with where the pointer was and the layout on screen when it was made, and fed to Dear
// ImGui one state change per toolkit frame; and where the controls were in each frame, so that
// an event acts on what was under the pointer when it was made, however things moved since.
//
// Index:
//  [SECTION] Keys
//  [SECTION] Queueing GLUT's input
//  [SECTION] Feeding Dear ImGui
//  [SECTION] Where events land
#include <cfloat>
#include <memory>

#include <imgui.h>

#include "glui/glui.h"
#include "glui/window_system.h"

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

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Keys
// ---------------------------------------------------------------------------------------------

// Tells Dear ImGui which KeysDown index holds which of its keys (1.86's io.KeyMap, gone in 1.87).
void GLUI::map_keys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = KEY_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = KEY_SPECIAL + glui_ws::kKeyLeft;
  io.KeyMap[ImGuiKey_RightArrow] = KEY_SPECIAL + glui_ws::kKeyRight;
  io.KeyMap[ImGuiKey_UpArrow] = KEY_SPECIAL + glui_ws::kKeyUp;
  io.KeyMap[ImGuiKey_DownArrow] = KEY_SPECIAL + glui_ws::kKeyDown;
  io.KeyMap[ImGuiKey_PageUp] = KEY_SPECIAL + glui_ws::kKeyPageUp;
  io.KeyMap[ImGuiKey_PageDown] = KEY_SPECIAL + glui_ws::kKeyPageDown;
  io.KeyMap[ImGuiKey_Home] = KEY_SPECIAL + glui_ws::kKeyHome;
  io.KeyMap[ImGuiKey_End] = KEY_SPECIAL + glui_ws::kKeyEnd;
  io.KeyMap[ImGuiKey_Insert] = KEY_SPECIAL + glui_ws::kKeyInsert;
  io.KeyMap[ImGuiKey_Delete] = KEY_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = KEY_BACKSPACE;
  io.KeyMap[ImGuiKey_Enter] = KEY_ENTER;
  io.KeyMap[ImGuiKey_KeyPadEnter] = KEY_ENTER;
  io.KeyMap[ImGuiKey_Escape] = KEY_ESCAPE;
  io.KeyMap[ImGuiKey_A] = 'A';
  io.KeyMap[ImGuiKey_Z] = 'Z';
  io.KeyMap[ImGuiKey_Y] = 'Y';
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Queueing GLUT's input
// ---------------------------------------------------------------------------------------------


bool GLUI::enqueue(Event::Type type, int a, int b, int c, bool force) {
  if (!force && queue_.size() >= static_cast<size_t>(kMaxQueuedInput)) return false;
  queue_.push_back(Event{type, a, b, c, mouse_x_, mouse_y_, shown_});
  if (window_id_) glui_ws::post_redisplay(window_id_);
  return true;
}

// Queues a button change at (x, y), the move there first; wheel notches become wheel steps. A
// press that finds the queue full is dropped, and so is its release; the release of a press
// taken always comes, so no button stays held.
void GLUI::mouse(int button, int state, int x, int y, int modifiers) {
  if (button == glui_ws::kWheelUp || button == glui_ws::kWheelDown) {  // a press per notch
    if (x != mouse_x_ || y != mouse_y_) motion(x, y);
    if (state == glui_ws::kDown)
      enqueue(Event::WHEEL, button == glui_ws::kWheelUp ? 1 : -1, (modifiers & glui_ws::kShift) ? 10 : 1);
    return;
  }
  int index = button == glui_ws::kLeftButton ? 0 : button == glui_ws::kRightButton ? 1
            : button == glui_ws::kMiddleButton ? 2 : -1;
  if (index < 0) return;
  const unsigned bit = 1u << index;
  if (state == glui_ws::kDown) {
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
bool GLUI::keyboard(unsigned char key, int modifiers) {
  bool ctrl = (modifiers & glui_ws::kCtrl) != 0;
  switch (key) {
    case '\r':
    case '\n':
      key_stroke(KEY_ENTER, ctrl);
      return false;
    case KEY_TAB:  // Shift-Tab goes back
      key_stroke(key, ctrl | ((modifiers & glui_ws::kShift) ? 2 : 0));
      return false;
    case KEY_BACKSPACE:
    case KEY_ESCAPE:
    case KEY_DELETE:
      key_stroke(key, ctrl);
      return false;
    default:
      break;
  }
  if (ctrl && key >= 1 && key <= 26) {  // GLUT hands Ctrl+letter over as a control character
    char letter = static_cast<char>('A' + key - 1);
    if (shortcut_handler_ && letter != 'A' && letter != 'Z' && letter != 'Y') {
      enqueue(Event::SHORTCUT, letter);
      return true;
    }
    key_stroke(letter, true);
  } else if (key >= 32) {
    enqueue(Event::CHAR, key);
  }
  return false;
}

// Queues GLUT's arrow, page, Home, End, Insert and Delete keys as a press and a release.
void GLUI::special(int key) {
  if (key == glui_ws::kKeyDelete) {
    key_stroke(KEY_DELETE, false);
  } else if (key >= glui_ws::kKeyLeft && key <= glui_ws::kKeyInsert) {
    key_stroke(KEY_SPECIAL + key, false);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Feeding Dear ImGui
// ---------------------------------------------------------------------------------------------

// Hands one event to Dear ImGui by writing its io fields, the 1.86 way (1.87 brought the
// io.AddMousePosEvent, AddMouseButtonEvent, AddKeyEvent and AddMouseWheelEvent queue instead).
void GLUI::apply_event(const Event& e) {
  ImGuiIO& io = ImGui::GetIO();
  if (e.type == Event::MOVE || e.type == Event::LEAVE)
    pointer_moved_ = true;
  else
    tooltip_quiet_ = true;
  switch (e.type) {
    case Event::MOVE: {
      pointer_hidden_ = false;  // a new place, hidden again if the note lies there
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
      pointer_hidden_ = false;
      io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
      move_nowhere_ = true;
      break;
    case Event::BUTTON: {
      if (e.b && made_on_note(e)) {  // the press puts the note away, and reaches nothing else
        if (GLUI_Spinner* noted = made_on_field_note(e))
          noted->put_note_away();
        else
          note_.clear();
        hidden_x_ = static_cast<float>(e.x);
        hidden_y_ = static_cast<float>(e.y);
        pointer_hidden_ = true;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        move_nowhere_ = true;
      }
      if (e.a == 0) {
        const GLUI_Control* on = made_on(e);
        if (e.b) {
          pressed_on_ = on;
        } else {
          clicked_ = pressed_on_ == on ? on : nullptr;
          pressed_on_ = nullptr;
        }
      }
      if (e.b && !io.MouseDown[0] && !io.MouseDown[1] && !io.MouseDown[2]) {
        drag_dx_ = move_dx_;
        drag_dy_ = move_dy_;
        drag_nowhere_ = move_nowhere_;
      }
      io.MouseDown[e.a] = e.b != 0;
      break;
    }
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

// ---------------------------------------------------------------------------------------------
// [SECTION] Where events land
// ---------------------------------------------------------------------------------------------

bool GLUI::place_pointer(const Placement& seen, float* x, float* y) const {
  if (seen.on_a_note(*x, *y)) return false;
  for (const PlacedControl& was : seen.controls) {
    for (int i = 0; i < 3; ++i) {
      if (!was.parts[i].contains(*x, *y)) continue;
      for (const PlacedControl& now : placement_->controls) {
        if (now.control != was.control) continue;
        if (now.parts[i].empty()) return false;
        *x += now.parts[i].x0 - was.parts[i].x0;
        *y += now.parts[i].y0 - was.parts[i].y0;
        return true;
      }
      return false;
    }
  }
  for (const PlacedControl& now : placement_->controls)
    for (const GLUI_Rect& r : now.parts)
      if (r.contains(*x, *y)) return false;
  return true;
}

const GLUI_Control* GLUI::made_on(const Event& e) const {
  const Placement* seen = e.seen ? e.seen.get() : placement_.get();
  if (!seen) return nullptr;
  for (const PlacedControl& p : seen->controls)
    for (const GLUI_Rect& r : p.parts)
      if (r.contains(static_cast<float>(e.x), static_cast<float>(e.y))) return p.control;
  return nullptr;
}

bool GLUI::made_on_note(const Event& e) const {
  const Placement* seen = e.seen ? e.seen.get() : placement_.get();
  return seen && seen->on_a_note(static_cast<float>(e.x), static_cast<float>(e.y));
}

bool GLUI_Internals::Placement::on_a_note(float x, float y) const {
  if (note.contains(x, y)) return true;
  for (const auto& n : field_notes)
    if (n.first.contains(x, y)) return true;
  return false;
}

GLUI_Spinner* GLUI::made_on_field_note(const Event& e) const {
  const Placement* seen = e.seen ? e.seen.get() : placement_.get();
  if (!seen) return nullptr;
  for (const auto& n : seen->field_notes)
    if (n.first.contains(static_cast<float>(e.x), static_cast<float>(e.y))) return n.second;
  return nullptr;
}

bool GLUI::on_a_note(float x, float y) const {
  return note_rect_.contains(x, y) || (placement_ && placement_->on_a_note(x, y));
}

GLUI_Spinner* GLUI::spinner_at(float x, float y) const {
  if (!placement_) return nullptr;
  for (const PlacedControl& p : placement_->controls)
    if (p.control->kind() == GLUI_KIND_SPINNER && p.parts[0].contains(x, y))
      return static_cast<GLUI_Spinner*>(const_cast<GLUI_Control*>(p.control));
  return nullptr;
}

// Keeps the placement of the frame just built, a new one only when something moved, so that
// events made while it was on screen can tell whether it still holds.
void GLUI::note_placement() {
  auto now = std::make_shared<Placement>();
  now->note = note_rect_;
  now->controls.reserve(controls_.size());
  for (const GLUI_Control* c : controls_) {
    PlacedControl p{c, {c->rect(), GLUI_Rect(), GLUI_Rect()}};
    if (c->kind() == GLUI_KIND_SPINNER) {
      auto* s = static_cast<GLUI_Spinner*>(const_cast<GLUI_Control*>(c));
      p.parts[1] = s->step_down_rect();
      p.parts[2] = s->step_up_rect();
      if (!s->note_rect().empty()) now->field_notes.emplace_back(s->note_rect(), s);
    }
    now->controls.push_back(p);
  }
  auto same = [](const GLUI_Rect& a, const GLUI_Rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
  };
  if (placement_ && placement_->controls.size() == now->controls.size()) {
    bool moved = !same(now->note, placement_->note) || now->field_notes.size() != placement_->field_notes.size();
    for (size_t i = 0; i < now->field_notes.size() && !moved; ++i)
      moved = !same(now->field_notes[i].first, placement_->field_notes[i].first);
    for (size_t i = 0; i < now->controls.size() && !moved; ++i)
      for (int k = 0; k < 3; ++k)
        moved = moved || !same(now->controls[i].parts[k], placement_->controls[i].parts[k]);
    if (!moved) return;
  }
  placement_ = now;
}
