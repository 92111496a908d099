// stop_signals_test.cpp - stop signals while a write is deferred: noted, not acted on, then
// raised again as the deferral ends; a second one ends the program at once where asked; an
// ignored one stays ignored; released, a program whose work is kept ends as it would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "files/stop_signals.h"

namespace {

// How a child that defers, takes `sent` signals, then ends its deferral (released or not) and
// exits 0 ended: "exit N" or "signal S"; exit 3 when the signal taken was not noted, exit 4
// when a second signal did not end it at once where it should have.
std::string ended(int sig, int sent, bool second_ends, bool ignored, bool released) {
  const pid_t child = fork();
  if (child == 0) {
    if (ignored) std::signal(sig, SIG_IGN);
    {
      volatile std::sig_atomic_t also = 0;
      StopSignalsDeferred deferred(second_ends, &also);
      for (int i = 0; i < sent; ++i) raise(sig);
      if (sent > 1 && second_ends && !ignored) _exit(4);
      if (!ignored && sent > 0 && (stop_signal_taken() != sig || !also)) _exit(3);
      if (released) deferred.release();
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

TEST(StopSignals, NotedWhileDeferredThenRaisedAsItEnds) {
  // signals sent | a second ends at once | ignored | released | how the child ends
  const struct {
    int sent;
    bool second_ends, ignored, released;
    const char* end;
  } cases[] = {
      {0, false, false, false, "exit 0"},   {1, false, false, false, "signal"}, {2, false, false, false, "signal"},
      {2, true, false, false, "signal"},    {1, true, false, false, "signal"},  {1, false, true, false, "exit 0"},
      {2, true, true, false, "exit 0"},     {1, true, false, true, "exit 0"},
  };
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const auto& c : cases) {
      const std::string want = std::string(c.end) == "signal" ? "signal " + std::to_string(sig) : c.end;
      EXPECT_EQ(ended(sig, c.sent, c.second_ends, c.ignored, c.released), want)
          << strsignal(sig) << " sent " << c.sent << (c.second_ends ? ", a second ends" : "")
          << (c.ignored ? ", ignored" : "") << (c.released ? ", released" : "");
    }
  }
}

// A second stop signal of another kind ends the program at once too (Ctrl-C, then run.sh's
// SIGTERM): the deferral gives way to every stop signal after the first, not only its own.
TEST(StopSignals, ASecondOfAnotherKindEndsAtOnceWhereAsked) {
  const int pairs[][2] = {{SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}};
  for (const auto& pair : pairs) {
    const pid_t child = fork();
    if (child == 0) {
      StopSignalsDeferred deferred(true);
      raise(pair[0]);
      raise(pair[1]);
      _exit(4);  // the second did not end it
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == pair[1])
        << strsignal(pair[0]) << " then " << strsignal(pair[1]) << ": "
        << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status)));
  }
}
