// snapshot_command_line.h - teaparty-snapshot's command line handed to its parser as a list of
// words, as a shell passes them: for the tests of the tool's options and of what it writes.
#pragma once

#include <string>
#include <vector>

#include "options/scene_options.h"
#include "snapshot/snapshot_options.h"
#include "tests/helpers/command_line_words.h"

// Parses words as the tool's command line (its program name is put before them) against the
// scene's options.
inline bool parse_snapshot_words(std::vector<std::string> words, SnapshotOptions& options, std::string& error) {
  words.insert(words.begin(), "teaparty-snapshot");
  std::vector<char*> argv = argv_of(words);
  return parse_options(static_cast<int>(words.size()), argv.data(), scene_options(), options, error);
}
