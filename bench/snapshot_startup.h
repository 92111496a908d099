// snapshot_startup.h - teaparty-snapshot timed as a user runs it: the real tool (beside this
// executable) in fresh processes with DISPLAY unset, from just before each process is created
// to its exit with its files written. Two jobs, run alternately so that a change in the
// machine's load hits both alike: a still of the three views at 400 pixels, and the default
// scene exported as binary glTF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SnapshotRuns {
  std::vector<double> still_ms;  // three 400-pixel views written
  std::vector<double> gltf_ms;   // --gltf teaparty.glb written
  std::uintmax_t gltf_bytes = 0; // the size of that file (the same every run)
};

// Runs each job `count` times, alternating, each into a temporary folder removed afterwards.
// False, with the reason in error, if a run fails or does not write what it should.
bool measure_snapshot_runs(int count, SnapshotRuns& runs, std::string& error);
