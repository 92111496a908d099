// startup_probe.h - start-up time measured from process start: the bench runs itself again as a
// fresh process that starts the program and reports when all three views have drawn once.
#pragma once

#include <string>
#include <vector>

// The child's side: starts the program exactly as main does, runs idle passes until every view
// window has drawn its first frame, notes the time, runs `settle_passes` more passes and prints
// one line "first_frames_ns=<steady clock> peak_rss_mb=<MB>". Returns the exit status.
int run_startup_probe(char* argv0, int settle_passes);

struct StartupSample {
  double startup_ms = 0;   // from just before the process was created to the first frames
  double peak_rss_mb = 0;  // the child's peak resident memory after its settle passes
};

// The parent's side: starts `count` probes one after another (this executable with the flag
// --startup-probe); a probe that fails is left out. `error` says why the last one failed.
std::vector<StartupSample> measure_startups(int count, std::string& error);
