// command_line_words.h - a command line as a shell hands it to main: the words as argv, for the
// tests of the programs' command lines.
#pragma once

#include <string>
#include <vector>

// argv for the words (null-terminated); it points into words, which must outlive it.
inline std::vector<char*> argv_of(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}
