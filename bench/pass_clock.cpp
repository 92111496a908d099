// pass_clock.cpp - the totals of where a pass's time goes, and the timing wrappers behind them.
// The bench is linked with --wrap for sync_live, run_frame and glutSwapBuffers, so every call
// the program makes lands here first and the real routine is reached as __real_<name>. The two
// GLUI routines are non-virtual members: `this` is the first argument.
#include "bench/pass_clock.h"

#include <GL/freeglut.h>

#include <chrono>

#include "glui/glui.h"
#include "scene/handles.h"

namespace {

PassClock totals;
bool inside_run_frame = false;

}  // namespace

PassClock PassClock::since(const PassClock& e) const {
  PassClock d;
  d.view_ms = view_ms - e.view_ms;
  d.view_swap_ms = view_swap_ms - e.view_swap_ms;
  d.sync_ms = sync_ms - e.sync_ms;
  d.redraw_ms = redraw_ms - e.redraw_ms;
  d.redraw_swap_ms = redraw_swap_ms - e.redraw_swap_ms;
  d.idle_ms = idle_ms - e.idle_ms;
  d.views = views - e.views;
  d.sync_calls = sync_calls - e.sync_calls;
  d.redraws = redraws - e.redraws;
  return d;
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
