// command_line_words.h - a command line as a shell hands it to main: the words as argv, and
// as one line for failure messages, for the tests of the programs' command lines.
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

// The words as one line, each followed by a blank: "[--time 3 ]" shows an empty word too.
inline std::string line_of(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += w + " ";
  return line;
}
