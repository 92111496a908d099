// snapshot_startup.h - teaparty-snapshot's start-to-written time: the real tool run in fresh
// processes with DISPLAY unset, writing the three views at 400 pixels.
#pragma once

#include <string>
#include <vector>

// The tool built beside this executable ("" when the benchmark's own path cannot be read).
std::string snapshot_beside_bench();

// Runs each tool `count` times, one run of every tool per round, the order turning each round
// so that no tool always goes first on a machine whose load drifts; each run writes into a
// temporary folder removed afterwards. Returns, per tool, each run's milliseconds from just
// before its process was created to its exit with all three pictures written. Empty, with the
// reason in error, if a run fails.
std::vector<std::vector<double>> measure_snapshot_startups(const std::vector<std::string>& tools, int count,
                                                           std::string& error);
