// snapshot_startup.h - teaparty-snapshot timed as a user runs it: the real tool in fresh
// processes with DISPLAY unset, from just before each process is created to its exit with its
// files written. Jobs run in turns so that a change in the machine's load hits all alike: a
// still of the three views at 400 pixels (by this build's tool and, to compare, by another
// build's), and the default scene exported as binary glTF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The tool built beside this executable ("" when the benchmark's own path cannot be read).
std::string snapshot_beside_bench();

struct SnapshotRuns {
  std::vector<double> still_ms;         // this build's tool: three 400-pixel views written
  std::vector<double> still_before_ms;  // the other build's, when one is given
  std::vector<double> gltf_ms;          // this build's tool: --gltf teaparty.glb written
  std::uintmax_t gltf_bytes = 0;        // the size of that file (the same every run)
};

// Runs every job `count` times, one run of each per round, the stills' order turning each
// round so that neither build always goes first; each run writes into a temporary folder
// removed afterwards. before: another build of the tool, or "" for none. False, with the
// reason in error, if a run fails or does not write what it should.
bool measure_snapshot_runs(int count, const std::string& before, SnapshotRuns& runs, std::string& error);
