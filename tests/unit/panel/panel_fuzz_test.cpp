// panel_fuzz_test.cpp - the real "Control" panel (all 52 controls, bound to the scene state, in a
// headless window) fed random mouse and keyboard input for 100,000 frames, with the program's own
// writes (the advancing time, "Reset", a time set from elsewhere) between them. After every frame:
// each spinner's variable finite and inside its limits, each translation's variables finite,
// view_rotate a proper rotation, each checkbox 0 or 1; after a frame without input, besides, no
// control holds anything but its live variable, and what each shown control shows (its
// shown_text) reads back as the value it holds, to the decimals it shows. The fuzz must reach every live
// control and open every rollout, or it proves nothing.
//
// One case per seed of a fixed list, so that a failure replays from the case's name alone and
// every run proves the same thing; fresh seeds, so that the fuzz goes on finding new things, come
// from ctest (two runs of the first case with PANEL_FUZZ_SEED=fresh, tests/CMakeLists.txt) and
// from scripts/fuzz_many.sh, which runs the first case many times with PANEL_FUZZ_SEED in place
// of its seed.
//
// Env: PANEL_FUZZ_FRAMES (default 100000), PANEL_FUZZ_SEED (default: the case's own; "fresh":
// one drawn from std::random_device, printed before the run as every seed is),
// PANEL_FUZZ_COVERAGE=0 to skip the coverage check (short runs cannot reach every control),
// PANEL_FUZZ_TRACE=1 to print every action with its first frame. A failure, an exit or an abort
// (a Dear ImGui assertion) prints its seed, frame and last actions on stderr; run with
// PANEL_FUZZ_SEED set to replay it exactly.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "glui/glui.h"
#include "glui/glui_testing.h"
#include "glui/value_math.h"
#include "panel/panel.h"
#include "render/daycycle.h"
#include "render/render.h"
#include "scene/handles.h"
#include "scene/state.h"
#include "tests/helpers/rotation_checks.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// ---------------------------------------------------------------------------------------------
// Invariants

// What is wrong with the live variables now, or "" when nothing is.
std::string violations(const GLUI* g) {
  std::string found;
  auto add = [&](const GLUI_Control* c, const std::string& what) {
    found += std::string("\"") + c->get_name() + "\" " + what + "; ";
  };
  for (const GLUI_Control* c : g->controls()) {
    switch (c->kind()) {
      case GLUI_KIND_SPINNER: {
        const auto* s = static_cast<const GLUI_Spinner*>(c);
        const float v = *static_cast<const float*>(s->live_address());
        if (!std::isfinite(v) || v < s->low_limit() || v > s->high_limit())
          add(c, "holds " + std::to_string(v) + ", outside " + std::to_string(s->low_limit()) +
                     " to " + std::to_string(s->high_limit()));
        break;
      }
      case GLUI_KIND_TRANSLATION: {
        const auto* v = static_cast<const float*>(c->live_address());
        for (int i = 0; i < c->value_count(); ++i)
          if (!std::isfinite(v[i])) add(c, "holds " + std::to_string(v[i]));
        break;
      }
      case GLUI_KIND_ROTATION: {
        const auto* m = static_cast<const float*>(c->live_address());
        bool finite = true;
        for (int i = 0; i < 16; ++i) finite = finite && std::isfinite(m[i]);
        const float skew = orthonormality_error(m), det = determinant3(m);
        if (!finite || !(skew <= 1e-4f) || !(std::fabs(det - 1) <= 1e-4f))
          add(c, "is no rotation: orthonormality error " + std::to_string(skew) +
                     ", determinant " + std::to_string(det));
        // A rotation of the view only: no translation, no projective part.
        for (int i : {3, 7, 11, 12, 13, 14})
          if (!(std::fabs(m[i]) <= 1e-6f)) add(c, "element " + std::to_string(i) + " not 0");
        if (!(std::fabs(m[15] - 1) <= 1e-6f)) add(c, "element 15 not 1");
        break;
      }
      case GLUI_KIND_CHECKBOX: {
        const int v = *static_cast<const int*>(c->live_address());
        if (v != 0 && v != 1) add(c, "holds " + std::to_string(v));
        break;
      }
      default:
        break;
    }
  }
  return found;
}

// The numbers of a shown text, separated by spaces; false if any word is no number.
bool shown_numbers(const std::string& text, std::vector<double>& out) {
  out.clear();
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    char* stop = nullptr;
    const double v = std::strtod(word.c_str(), &stop);
    if (word.empty() || *stop != '\0' || !std::isfinite(v)) return false;
    out.push_back(v);
    at = end + 1;
  }
  return true;
}

// What is wrong with what the shown controls show, or "" when nothing is: each number must be
// the control's value to within half a unit of the decimals the control shows it with (a
// spinner's from its step, a pad's from its speed, the ball's three), a box's "1" or "0" its
// state. A spinner being typed into shows the typing and is left out.
std::string shown_violations(const GLUI* g) {
  std::string found;
  for (const GLUI_Control* c : g->controls()) {
    if (!c->is_shown() || c->value_count() == 0) continue;
    const std::string text = c->shown_text();
    int want_decimals = 0;
    std::vector<int> which;  // the values shown, in order
    switch (c->kind()) {
      case GLUI_KIND_SPINNER: {
        const auto* s = static_cast<const GLUI_Spinner*>(c);
        if (s->is_typing()) continue;
        want_decimals = value_decimals(s->step());
        which = {0};
        break;
      }
      case GLUI_KIND_TRANSLATION:
        want_decimals = value_decimals(static_cast<const GLUI_Translation*>(c)->get_speed());
        which = c->value_count() == 2 ? std::vector<int>{0, 1} : std::vector<int>{0};
        break;
      case GLUI_KIND_ROTATION:  // the 3 x 3 turn, row by row of the column-major 4 x 4
        want_decimals = 3;
        which = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        break;
      case GLUI_KIND_CHECKBOX:
        which = {0};
        break;
      default:
        continue;
    }
    std::vector<double> shown;
    std::string wrong;
    if (!shown_numbers(text, shown) || shown.size() != which.size()) {
      wrong = "is no list of " + std::to_string(which.size()) + " numbers";
    } else {
      for (size_t i = 0; i < which.size() && wrong.empty(); ++i) {
        const double value = c->value(which[i]);
        // Half a unit of the last decimal, and the float's own rounding of a large value.
        const double tolerance = 0.5 * std::pow(10.0, -want_decimals) * (1 + 1e-6) +
                                 std::fabs(value) * 1e-7;
        if (!(std::fabs(shown[i] - value) <= tolerance))
          wrong = "holds " + std::to_string(value) + " at " + std::to_string(which[i]);
      }
    }
    if (!wrong.empty()) found += std::string("\"") + c->get_name() + "\" shows \"" + text + "\" but " + wrong + "; ";
  }
  return found;
}

// The controls whose held value is not their live variable's, or "".
std::string stale_controls(const GLUI* g) {
  std::string found;
  for (const GLUI_Control* c : g->controls())
    if (c->differs_from_live()) found += std::string("\"") + c->get_name() + "\" ";
  return found;
}

// ---------------------------------------------------------------------------------------------
// The fuzzer: one random action at a time, each a short script of input steps; one step is
// queued whenever the panel has eaten the previous one, so multi-frame drags really move.

// Seed, frame and the last actions, for an exit or an abort in the middle of the fuzz. Plain
// buffers, kept up to date as the fuzz goes, so that the abort handler only has to write them.
char fuzz_report[96];
char fuzz_recent[2048];
void fail_on_exit() {
  if (!fuzz_report[0]) return;
  std::fprintf(stderr, "FAIL: the program exited during the panel fuzz (%s)\nlast actions:\n%s",
               fuzz_report, fuzz_recent);
  std::_Exit(1);
}

void write_stderr(const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    const ssize_t w = write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

// A failed assertion inside Dear ImGui aborts: say where, then abort as before, so the exit
// status and any core stay what they were.
extern "C" void report_abort(int sig) {
  if (fuzz_report[0]) {
    write_stderr("ABORT during the panel fuzz (");
    write_stderr(fuzz_report);
    write_stderr(")\nlast actions:\n");
    write_stderr(fuzz_recent);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Typed into spinners: numbers, hostile numbers, and things that are no numbers at all.
const char* const kTokens[] = {
    "0",     "1",      "-1",     "2.5",    "24",     "30",      "-0",     "12.75",   "1e3",
    "-1e3",  "1e38",   "3.5e38", "-3.5e38", "1e39",  "-1e39",   "1e400",  "1e-45",   "1e-400",
    "nan",   "NaN",    "-nan",   "inf",    "-inf",   "infinity", "0x1p200", "0x10",   "abc",
    "",      " ",      "1.2.3",  "--5",    "+5",     "5e",      "e5",     ".",       "-",
    "4,5",   "99999999999999999999", "0.0000001", "7 8", "1e+38",
};

class Fuzzer {
 public:
  // reached: per control of g, whether the input has changed its live variable yet.
  Fuzzer(GLUI* g, unsigned seed, const std::vector<bool>* reached, bool trace)
      : g_(g), rng_(seed), reached_(reached), trace_(trace) {
    for (GLUI_Control* c : g->controls())
      if (c->kind() == GLUI_KIND_BUTTON && std::string(c->get_name()) == "Quit") quit_ = c;
  }

  // Queues the next step of the current action (starting a new action when none is left).
  // frame: the frame about to run, for the trace.
  void feed(long frame) {
    frame_ = frame;
    if (g_->pending_input() > 0) return;
    if (steps_.empty()) plan();
    if (steps_.empty()) return;
    const std::function<void()> step = steps_.front();
    steps_.pop_front();
    step();
  }

  std::string recent() const {
    std::string s;
    for (const std::string& a : log_) s += "  " + a + "\n";
    return s;
  }

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

 private:
  void note(const std::string& what) {
    const std::string line = "frame " + std::to_string(frame_) + ": " + what;
    if (trace_) std::fprintf(stderr, "%s\n", line.c_str());
    log_.push_back(line);
    if (log_.size() > 12) log_.pop_front();
    std::snprintf(fuzz_recent, sizeof fuzz_recent, "%s", recent().c_str());
  }

  // "Quit" would end the process; presses keep a margin around it.
  bool on_quit(int x, int y) const {
    if (!quit_) return false;
    const GLUI_Rect r = quit_->rect();
    if (r.empty()) return false;
    return x >= r.x0 - 8 && x <= r.x1 + 8 && y >= r.y0 - 8 && y <= r.y1 + 8;
  }

  // A point inside r, or anywhere near the panel if r is empty.
  void point_in(const GLUI_Rect& r, int* x, int* y) {
    if (r.empty()) {
      *x = uniform(-50, g_->width() + 50);
      *y = uniform(-50, g_->height() + 50);
      return;
    }
    *x = uniform(static_cast<int>(std::ceil(r.x0)), static_cast<int>(std::floor(r.x1)) - 1);
    *y = uniform(static_cast<int>(std::ceil(r.y0)), static_cast<int>(std::floor(r.y1)) - 1);
  }

  // A control on screen, with the area to act on (a spinner's field or one of its arrows).
  GLUI_Control* shown_control(GLUI_Rect* area) {
    std::vector<GLUI_Control*> shown;
    for (GLUI_Control* c : g_->controls())
      if (!c->rect().empty() && c != quit_ && c->kind() != GLUI_KIND_SEPARATOR) shown.push_back(c);
    if (shown.empty()) return nullptr;
    GLUI_Control* c = shown[uniform(0, static_cast<int>(shown.size()) - 1)];
    *area = c->rect();
    if (c->kind() == GLUI_KIND_SPINNER) {
      const auto* s = static_cast<GLUI_Spinner*>(c);
      const int which = uniform(0, 2);
      if (which == 1 && !s->step_down_rect().empty()) *area = s->step_down_rect();
      if (which == 2 && !s->step_up_rect().empty()) *area = s->step_up_rect();
    }
    return c;
  }

  // Input steps; a press is turned into a plain move if "Quit" lies under it.
  void move(int x, int y) { steps_.push_back([=] { g_->motion(x, y); }); }
  void press(int x, int y, int button = GLUT_LEFT_BUTTON) {
    steps_.push_back([=] {
      if (on_quit(x, y)) {
        g_->motion(x, y);
        return;
      }
      g_->mouse(button, GLUT_DOWN, x, y);
    });
  }
  void release(int x, int y, int button = GLUT_LEFT_BUTTON) {
    steps_.push_back([=] { g_->mouse(button, GLUT_UP, x, y); });
  }
  void rest(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back([] {});
  }
  void type(const std::string& text) {
    steps_.push_back([=] {
      for (char ch : text) g_->keyboard(static_cast<unsigned char>(ch));
    });
  }

  // A far drag now and then: pads have no limits, so let them wander.
  int drag_distance() { return chance(0.1) ? uniform(-3000, 3000) : uniform(-200, 200); }

  // Now and then the next action heads for a control the input has not changed yet (opening
  // the rollouts around it first), so that 100,000 frames surely reach every one.
  bool plan_towards_unreached() {
    std::vector<GLUI_Control*> left;
    for (size_t i = 0; i < g_->controls().size(); ++i)
      if (!(*reached_)[i]) left.push_back(g_->controls()[i]);
    if (left.empty()) return false;
    GLUI_Control* c = left[uniform(0, static_cast<int>(left.size()) - 1)];
    GLUI_Control* closed = nullptr;  // the outermost closed rollout around c
    for (GLUI_Control* p = c->parent_control(); p; p = p->parent_control())
      if (!static_cast<GLUI_Rollout*>(p)->is_open()) closed = p;
    GLUI_Control* target = closed ? closed : c;
    if (target->rect().empty()) return false;
    int x, y;
    point_in(target->rect(), &x, &y);
    note(std::string("head for ") + c->get_name() + " via " + target->get_name());
    move(x, y);
    press(x, y);
    if (target->kind() == GLUI_KIND_TRANSLATION || target->kind() == GLUI_KIND_ROTATION ||
        (target->kind() == GLUI_KIND_SPINNER && chance(0.5))) {
      const int dx = uniform(-60, 60), dy = uniform(-60, 60);
      move(x + dx / 2, y + dy / 2);
      move(x + dx, y + dy);
      x += dx, y += dy;
    }
    release(x, y);
    return true;
  }

  void plan() {
    int x, y;
    GLUI_Rect area;
    const int pick = uniform(0, 99);
    if (pick < 5 && plan_towards_unreached()) return;
    if (pick < 30) {  // click a control: headers, boxes, buttons, arrows, fields
      GLUI_Control* c = shown_control(&area);
      point_in(area, &x, &y);
      note(std::string("click ") + (c ? c->get_name() : "nothing") + " at " + std::to_string(x) +
           "," + std::to_string(y));
      move(x, y);
      press(x, y);
      if (chance(0.2)) rest(uniform(1, 40));  // held: arrows repeat
      release(x, y);
    } else if (pick < 52) {  // drag from a control: pads, ball, fields, arrows
      GLUI_Control* c = shown_control(&area);
      point_in(area, &x, &y);
      const int dx = drag_distance(), dy = drag_distance(), n = uniform(1, 10);
      note(std::string("drag ") + (c ? c->get_name() : "nothing") + " by " + std::to_string(dx) +
           "," + std::to_string(dy) + " in " + std::to_string(n));
      move(x, y);
      press(x, y);
      for (int i = 1; i <= n; ++i) move(x + dx * i / n, y + dy * i / n);
      if (chance(0.5)) rest(uniform(1, 5));  // else released while moving: the ball spins
      release(x + dx, y + dy);
    } else if (pick < 70) {  // type into a spinner's field
      std::vector<GLUI_Control*> fields;
      for (GLUI_Control* c : g_->controls())
        if (c->kind() == GLUI_KIND_SPINNER && !c->rect().empty()) fields.push_back(c);
      GLUI_Control* c = fields.empty() ? nullptr : fields[uniform(0, static_cast<int>(fields.size()) - 1)];
      point_in(c ? c->rect() : GLUI_Rect(), &x, &y);
      std::string text = chance(0.8) ? kTokens[uniform(0, std::size(kTokens) - 1)] : random_text();
      const char* ends[] = {"\r", "\r", "\r", "\x1b", "\t", "", "\b\r"};
      text += ends[uniform(0, std::size(ends) - 1)];
      note("type \"" + printable(text) + "\" into " + (c ? c->get_name() : "nothing") + " at " +
           std::to_string(x) + "," + std::to_string(y));
      move(x, y);
      press(x, y);
      release(x, y);
      type(text);
    } else if (pick < 80) {  // keys wherever the focus is
      const int n = uniform(1, 6);
      std::string keys;
      for (int i = 0; i < n; ++i) {
        const int kind = uniform(0, 3);
        if (kind == 0) {
          const int key = uniform(GLUT_KEY_LEFT, GLUT_KEY_INSERT);
          keys += " special " + std::to_string(key);
          steps_.push_back([=] { g_->special(key); });
        } else if (kind == 1) {
          const unsigned char ctrl = static_cast<unsigned char>(uniform(1, 26));
          keys += std::string(" Ctrl+") + static_cast<char>('A' + ctrl - 1);
          steps_.push_back([=] { g_->keyboard(ctrl, GLUT_ACTIVE_CTRL); });
        } else {
          const std::string text = random_text();
          keys += " \"" + printable(text) + "\"";
          type(text);
        }
      }
      note("keys" + keys);
    } else if (pick < 92) {  // any button anywhere, in and out of the window, unpaired
      x = uniform(-100, g_->width() + 100);
      y = uniform(-100, g_->height() + 100);
      const int buttons[] = {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON};
      const int b = buttons[uniform(0, 2)];
      note("button " + std::to_string(b) + " at " + std::to_string(x) + "," + std::to_string(y));
      move(x, y);
      if (chance(0.5)) press(x, y, b);
      if (chance(0.5)) release(x, y, b);
    } else if (pick < 97) {  // wheel
      x = uniform(0, g_->width());
      y = uniform(0, g_->height());
      const int notches = uniform(1, 5), button = chance(0.5) ? 3 : 4;
      note("wheel");
      move(x, y);
      for (int i = 0; i < notches; ++i)
        steps_.push_back([=] { g_->mouse(button, GLUT_DOWN, x, y); });
    } else {  // the pointer leaves, maybe in the middle of a drag
      note("leave");
      steps_.push_back([=] { g_->mouse_left(); });
    }
  }

  // Typed text with its control keys spelled out, for the log.
  static std::string printable(const std::string& text) {
    std::string s;
    for (char ch : text) {
      switch (ch) {
        case '\r': s += "\\r"; break;
        case '\b': s += "\\b"; break;
        case '\t': s += "\\t"; break;
        case '\x1b': s += "\\e"; break;
        default: s += ch;
      }
    }
    return s;
  }

  std::string random_text() {
    static const char kChars[] = "0123456789.-+eEnaifx ,abz\b";
    std::string s;
    const int n = uniform(0, 8);
    for (int i = 0; i < n; ++i) s += kChars[uniform(0, sizeof(kChars) - 2)];
    return s;
  }

  GLUI* g_;
  std::mt19937 rng_;
  const std::vector<bool>* reached_;
  const bool trace_;
  long frame_ = 0;
  const GLUI_Control* quit_ = nullptr;
  std::deque<std::function<void()>> steps_;
  std::deque<std::string> log_;
};

// Every live variable's values, control by control, to see which ones the input reached.
std::vector<std::vector<float>> live_values(const GLUI* g) {
  std::vector<std::vector<float>> all;
  for (const GLUI_Control* c : g->controls()) {
    std::vector<float> v;
    if (c->kind() == GLUI_KIND_CHECKBOX) {
      v.push_back(static_cast<float>(*static_cast<const int*>(c->live_address())));
    } else if (c->live_address()) {
      const auto* f = static_cast<const float*>(c->live_address());
      v.assign(f, f + c->value_count());
    }
    all.push_back(v);
  }
  return all;
}

bool is_reset_view() {
  for (int i = 0; i < 16; ++i)
    if (view_rotate[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
  return perspective_zoom == 0 && perspective_view[0] == 0 && perspective_view[1] == 0;
}

// The seeds ctest runs, each a case of its own. 375550018 once led the input to a failed
// assertion inside Dear ImGui.
const unsigned kSeeds[] = {375550018u, 1u, 20261216u};

class PanelFuzz : public testing::TestWithParam<unsigned> {};

TEST_P(PanelFuzz, RandomInputKeepsEveryLiveVariableSound) {
  const long frames = env_number("PANEL_FUZZ_FRAMES", 100000);
  const char* asked = std::getenv("PANEL_FUZZ_SEED");
  const unsigned seed = asked && std::strcmp(asked, "fresh") == 0
                            ? std::random_device()()
                            : static_cast<unsigned>(env_number("PANEL_FUZZ_SEED", GetParam()));
  // On stderr, unbuffered: a pipe's buffered stdout is lost when the process aborts.
  std::fprintf(stderr, "panel fuzz: %ld frames, seed %u (replay: PANEL_FUZZ_SEED=%u)\n", frames,
               seed, seed);

  glui = GLUI_Master.create_headless_glui("Control");
  build_control_panel(glui);
  glui_testing::settle(glui);
  ASSERT_EQ(violations(glui), "") << "before any input";
  ASSERT_EQ(shown_violations(glui), "") << "before any input";
  std::atexit(fail_on_exit);
  std::signal(SIGABRT, report_abort);

  const std::vector<GLUI_Control*>& controls = glui->controls();
  std::vector<bool> reached(controls.size(), false), opened(controls.size(), false);
  // The live controls must change their variables; "Reset" must put the view back.
  size_t reset_button = controls.size();
  for (size_t i = 0; i < controls.size(); ++i) {
    reached[i] = controls[i]->live_address() == nullptr;
    if (controls[i]->kind() == GLUI_KIND_BUTTON && std::string(controls[i]->get_name()) == "Reset")
      reached[reset_button = i] = false;
  }
  ASSERT_LT(reset_button, controls.size()) << "no \"Reset\" button";
  Fuzzer fuzz(glui, seed, &reached, env_number("PANEL_FUZZ_TRACE", 0) != 0);
  int resets_seen = 0;

  long frame = 0;
  for (; frame < frames; ++frame) {
    std::snprintf(fuzz_report, sizeof fuzz_report, "seed %u, frame %ld", seed, frame);
    // The program's side of a pass: the toolkit's idle work (spins), the idle callback's time
    // step, now and then a write of its own, and the display callbacks' sync_live.
    glui->idle_work(kDt);
    sun_time = advance_sun_time(sun_time, sun_increment, moving_sun);
    if (fuzz.chance(0.002)) sun_time = static_cast<float>(fuzz.uniform(0, 2400)) / 100;
    glui->sync_live();
    fuzz.feed(frame);
    const bool input = glui->pending_input() > 0;

    const std::vector<std::vector<float>> before = live_values(glui);
    const bool was_reset = is_reset_view();
    glui->run_frame(kDt);
    const std::vector<std::vector<float>> after = live_values(glui);
    for (size_t i = 0; i < controls.size(); ++i) {
      if (after[i] != before[i]) reached[i] = true;
      if (controls[i]->kind() == GLUI_KIND_ROLLOUT &&
          static_cast<GLUI_Rollout*>(controls[i])->is_open())
        opened[i] = true;
    }
    if (!was_reset && is_reset_view()) {
      ++resets_seen;
      reached[reset_button] = true;
    }

    // A frame with input may still show what was typed a moment ago (the field closes as the
    // frame ends, and the next frame follows at once); a frame without input shows the truth.
    std::string wrong = violations(glui);
    if (!input) {
      const std::string stale = stale_controls(glui);
      if (!stale.empty()) wrong += "after a frame without input, these differ from their live variables: " + stale;
      const std::string shown = shown_violations(glui);
      if (!shown.empty()) wrong += "after a frame without input: " + shown;
    }
    if (!wrong.empty()) {
      fuzz_report[0] = '\0';
      FAIL() << "frame " << frame << " of seed " << seed << " (replay with PANEL_FUZZ_SEED="
             << seed << "): " << wrong << "\nlast actions:\n" << fuzz.recent();
    }
  }
  fuzz_report[0] = '\0';
  std::printf("panel fuzz: %ld frames run, %d resets seen\n", frame, resets_seen);
  EXPECT_TRUE(glui_testing::stop_spinning(glui))
      << "\"Rotate\" turns view_rotate while it spins (seed " << seed << ")";
  if (env_number("PANEL_FUZZ_COVERAGE", 1) == 0) return;

  // Coverage: every live control was changed by the input, every rollout was opened, and
  // "Reset" put a turned, zoomed or panned view back.
  std::string missed;
  for (size_t i = 0; i < controls.size(); ++i) {
    const GLUI_Control* c = controls[i];
    if (!reached[i]) missed += std::string(" \"") + c->get_name() + "\"";
    if (c->kind() == GLUI_KIND_ROLLOUT && !opened[i])
      missed += std::string(" rollout \"") + c->get_name() + "\"";
  }
  EXPECT_EQ(missed, "") << "the fuzz never reached these (seed " << seed << ")";
}

INSTANTIATE_TEST_SUITE_P(Seed, PanelFuzz, testing::ValuesIn(kSeeds),
                         [](const testing::TestParamInfo<unsigned>& info) { return std::to_string(info.param); });

}  // namespace
