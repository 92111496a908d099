// startup_probe.cpp - one fresh process per start-up sample. Times are CLOCK_MONOTONIC
// nanoseconds, the same clock in parent and child, so the child's reading of "all three views
// drawn" minus the parent's reading before fork is the start-up, exec and loading included.
#include "bench/startup_probe.h"

#include <GL/freeglut.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/startup.h"
#include "bench/frame_modes.h"
#include "bench/process_memory.h"

namespace {

long long monotonic_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

const unsigned kProbeTimeoutS = 60;  // a probe that hangs is killed by its own alarm

// Runs one probe and reads its line; false with a reason when it fails.
bool run_one(StartupSample& sample, std::string& error) {
  int out[2];
  if (pipe(out) != 0) {
    error = "pipe failed";
    return false;
  }
  const long long before = monotonic_ns();
  const pid_t pid = fork();
  if (pid < 0) {
    error = "fork failed";
    close(out[0]);
    close(out[1]);
    return false;
  }
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    char self[] = "teaparty-bench";
    char flag[] = "--startup-probe";
    char* args[] = {self, flag, nullptr};
    execv("/proc/self/exe", args);
    _exit(127);
  }
  close(out[1]);
  char line[256] = {};
  size_t used = 0;
  ssize_t got;
  while (used + 1 < sizeof line && (got = read(out[0], line + used, sizeof line - 1 - used)) > 0)
    used += static_cast<size_t>(got);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  long long first_ns = 0;
  double rss = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(line, "first_frames_ns=%lld peak_rss_mb=%lf", &first_ns, &rss) != 2) {
    error = "a start-up probe failed (status " + std::to_string(status) + ")";
    return false;
  }
  sample.startup_ms = static_cast<double>(first_ns - before) / 1e6;
  sample.peak_rss_mb = rss;
  return true;
}

}  // namespace

int run_startup_probe(char* argv0, int settle_passes) {
  alarm(kProbeTimeoutS);
  char* glut_argv[] = {argv0, nullptr};
  int glut_argc = 1;
  start_up(&glut_argc, glut_argv);
  use_frame_mode(FrameMode::REAL);  // the program's display, counting frames
  if (!pass_until_views_drawn(1, kProbeTimeoutS / 2)) {
    std::fprintf(stderr, "teaparty-bench: the views did not draw in the probe\n");
    return 1;
  }
  const long long first_frames = monotonic_ns();
  for (int i = 0; i < settle_passes; ++i) idle_pass();
  std::printf("first_frames_ns=%lld peak_rss_mb=%.2f\n", first_frames, peak_rss_mb());
  std::fflush(stdout);
  glutExit();
  return 0;
}

std::vector<StartupSample> measure_startups(int count, std::string& error) {
  std::vector<StartupSample> samples;
  for (int i = 0; i < count; ++i) {
    StartupSample s;
    if (run_one(s, error)) samples.push_back(s);
  }
  return samples;
}
