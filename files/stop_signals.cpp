// stop_signals.cpp - stop signals noted while a write is under way, then raised again.
#include "files/stop_signals.h"

#include <signal.h>

namespace {

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t stop_signal = 0;
volatile std::sig_atomic_t* also_flag = nullptr;

void on_stop_signal(int sig) {
  stop_signal = sig;
  if (also_flag) *also_flag = 1;
}

}  // namespace

int stop_signal_taken() { return stop_signal; }

StopSignalsDeferred::StopSignalsDeferred(bool second_ends, volatile std::sig_atomic_t* also) {
  static_assert(sizeof kStopSignals / sizeof kStopSignals[0] == kCount, "one saved handler a signal");
  stop_signal = 0;
  also_flag = also;
  struct sigaction ask{};
  ask.sa_handler = on_stop_signal;
  sigemptyset(&ask.sa_mask);
  // The handler goes back to the default once it has run: a second signal ends the program.
  ask.sa_flags = second_ends ? SA_RESETHAND : 0;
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
  deferring_ = false;
}

void hold_stop_signals(bool hold) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}
