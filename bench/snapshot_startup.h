// snapshot_startup.h - teaparty-snapshot's start-to-written time: the real tool (beside this
// executable) run in fresh processes with DISPLAY unset, writing the three views at 400 pixels.
#pragma once

#include <string>
#include <vector>

// Runs the tool `count` times, one after another, each into a temporary folder removed
// afterwards; returns each run's milliseconds from just before its process was created to its
// exit with all three pictures written. Empty, with the reason in error, if a run fails.
std::vector<double> measure_snapshot_startups(int count, std::string& error);
