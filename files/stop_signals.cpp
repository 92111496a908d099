// stop_signals.cpp - stop signals noted while a write is under way, then raised again.
#include "files/stop_signals.h"

#include <signal.h>

namespace {

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t stop_signal = 0;
volatile std::sig_atomic_t* also_flag = nullptr;
volatile std::sig_atomic_t second_ends_now = 0;

void on_stop_signal(int sig) {
  stop_signal = sig;
  if (also_flag) *also_flag = 1;
  if (!second_ends_now) return;
  // Every stop signal, not only this one, then ends the program: Ctrl-C followed by a SIGTERM
  // is as much a second ask as two Ctrl-Cs. (sigaction is safe in a handler.)
  struct sigaction now;
  for (int other : kStopSignals)
    if (sigaction(other, nullptr, &now) == 0 && now.sa_handler == on_stop_signal) {
      now.sa_handler = SIG_DFL;
      sigaction(other, &now, nullptr);
    }
}

}  // namespace

int stop_signal_taken() { return stop_signal; }

StopSignalsDeferred::StopSignalsDeferred(bool second_ends, volatile std::sig_atomic_t* also) {
  static_assert(sizeof kStopSignals / sizeof kStopSignals[0] == kCount, "one saved handler a signal");
  stop_signal = 0;
  also_flag = also;
  second_ends_now = second_ends;
  struct sigaction ask{};
  ask.sa_handler = on_stop_signal;
  // Each stop signal waits while the handler runs, so that the defaults are all in place
  // before a second one is taken.
  sigemptyset(&ask.sa_mask);
  for (int sig : kStopSignals) sigaddset(&ask.sa_mask, sig);
  for (int i = 0; i < kCount; ++i) {
    sigaction(kStopSignals[i], nullptr, &before_[i]);
    if (before_[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &ask, nullptr);
  }
}

StopSignalsDeferred::~StopSignalsDeferred() {
  if (!deferring_) return;
  restore();
  if (stop_signal) raise(stop_signal);
}

void StopSignalsDeferred::release() {
  if (deferring_) restore();
}

void StopSignalsDeferred::restore() {
  for (int i = 0; i < kCount; ++i) sigaction(kStopSignals[i], &before_[i], nullptr);
  also_flag = nullptr;
  second_ends_now = 0;
  deferring_ = false;
}

void hold_stop_signals(bool hold) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}
