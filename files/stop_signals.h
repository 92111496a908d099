// stop_signals.h - the signals that stop a program (SIGINT from a terminal's Ctrl-C, SIGTERM as
// run.sh stops the viewer, SIGHUP as a terminal closes) while it writes: they only ask the
// write to stop, so that it takes away what it wrote before the program ends by that signal.
// Used by the viewer's saves and by teaparty-snapshot alike. Depends on nothing but POSIX
// signals; it does not decide what "taking away" means, which is the writer's.
#pragma once

#include <csignal>

// The stop signal taken since the deferral began, 0 for none. Writers look at it between steps.
int stop_signal_taken();

// While it lives, a stop signal only notes itself (stop_signal_taken(), and *also when given,
// e.g. a render loop's own flag); one the program ignores stays ignored. With second_ends, a
// second stop signal ends the program at once, as it would have without the deferral. When it
// ends, the handlers are back as they were, and a signal taken meanwhile is raised again: the
// program then ends as that signal would have ended it.
class StopSignalsDeferred {
 public:
  explicit StopSignalsDeferred(bool second_ends = false, volatile std::sig_atomic_t* also = nullptr);
  ~StopSignalsDeferred();
  // Ends the deferral now, the handlers back as they were, without raising a signal taken: for
  // a program whose work is done and kept, which a late signal no longer undoes.
  void release();
  StopSignalsDeferred(const StopSignalsDeferred&) = delete;
  StopSignalsDeferred& operator=(const StopSignalsDeferred&) = delete;

 private:
  void restore();
  static constexpr int kCount = 3;
  struct sigaction before_[kCount];
  bool deferring_ = true;
};

// Holds the stop signals back (blocked: a signal meanwhile waits) or lets them through again.
// Threads started while they are held inherit the mask and so never take one.
void hold_stop_signals(bool hold);
