// pass_clock.cpp - the totals of where a pass's time goes, and the timing wrappers behind them.
// The bench is linked with --wrap for sync_live, run_frame and glutSwapBuffers, so every call
// the program makes lands here first and the real routine is reached as __real_<name>. The two
// GLUI routines are non-virtual members: `this` is the first argument.
#include "bench/pass_clock.h"

#include <chrono>

class GLUI;

namespace {

PassClock totals;
bool inside_run_frame = false;  // a swap inside run_frame is the panel's

// Applies op to each pair of matching fields of a and b.
template <class Op>
void each_field(PassClock& a, const PassClock& b, Op op) {
  op(a.view_ms, b.view_ms);
  op(a.view_swap_ms, b.view_swap_ms);
  op(a.sync_ms, b.sync_ms);
  op(a.redraw_ms, b.redraw_ms);
  op(a.redraw_swap_ms, b.redraw_swap_ms);
  op(a.idle_ms, b.idle_ms);
  op(a.views, b.views);
  op(a.sync_calls, b.sync_calls);
  op(a.redraws, b.redraws);
}

}  // namespace

PassClock PassClock::since(const PassClock& earlier) const {
  PassClock d = *this;
  each_field(d, earlier, [](auto& x, const auto& y) { x -= y; });
  return d;
}

PassClock& PassClock::operator+=(const PassClock& more) {
  each_field(*this, more, [](auto& x, const auto& y) { x += y; });
  return *this;
}

const PassClock& pass_clock() { return totals; }

double clock_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void add_view_time(double ms) {
  totals.view_ms += ms;
  ++totals.views;
}

void add_idle_time(double ms) { totals.idle_ms += ms; }

extern "C" {

void __real__ZN4GLUI9sync_liveEv(GLUI* self);
void __real__ZN4GLUI9run_frameEf(GLUI* self, float dt);
void __real_glutSwapBuffers();

void __wrap__ZN4GLUI9sync_liveEv(GLUI* self) {
  const double start = clock_ms();
  __real__ZN4GLUI9sync_liveEv(self);
  totals.sync_ms += clock_ms() - start;
  ++totals.sync_calls;
}

void __wrap__ZN4GLUI9run_frameEf(GLUI* self, float dt) {
  const double start = clock_ms();
  inside_run_frame = true;
  __real__ZN4GLUI9run_frameEf(self, dt);
  inside_run_frame = false;
  totals.redraw_ms += clock_ms() - start;
  ++totals.redraws;
}

void __wrap_glutSwapBuffers() {
  const double start = clock_ms();
  __real_glutSwapBuffers();
  (inside_run_frame ? totals.redraw_swap_ms : totals.view_swap_ms) += clock_ms() - start;
}

}  // extern "C"
