// pass_clock.h - where the time of a pass goes, added up as it is spent: the view windows'
// display callbacks, the swaps inside them, and the control panel's two entry points,
// GLUI::sync_live (called in every view frame) and GLUI::run_frame (the panel's redraw).
// The linker sends the program's calls of sync_live, run_frame and glutSwapBuffers through
// wrappers that add to these totals (see bench/CMakeLists.txt); the bench's display callbacks
// add the view time.
#pragma once

struct PassClock {
  double view_ms = 0;       // inside the view windows' display callbacks, swaps included
  double view_swap_ms = 0;  // inside glutSwapBuffers of a view window
  double sync_ms = 0;       // inside GLUI::sync_live
  double redraw_ms = 0;     // inside GLUI::run_frame, its swap included
  double redraw_swap_ms = 0;  // inside glutSwapBuffers of the panel window
  double idle_ms = 0;       // the idle callback: the toolkit's idle work and myGlutIdle
  long views = 0;
  long sync_calls = 0;
  long redraws = 0;

  // What was spent between an earlier reading and this one.
  PassClock since(const PassClock& earlier) const;
  PassClock& operator+=(const PassClock& more);
};

// The totals so far.
const PassClock& pass_clock();

// The steady clock in milliseconds.
double clock_ms();

// Adds one view frame's time (the bench's display callbacks call it).
void add_view_time(double ms);
// Adds the idle callback's time (the idle pass calls it).
void add_idle_time(double ms);
