// output_folder.h - making sure the outputs can be written before any window opens, and
// taking away again the folders a run made when it ends with nothing written.
#pragma once

#include <string>
#include <vector>

class OutputFolders {
 public:
  // Makes dir (and its missing parents, each remembered) and proves a file can be created in
  // it. On failure returns false with a one-line message, naming the option that gave dir, in
  // error; what it made for dir is removed again.
  bool prepare(const std::string& dir, const std::string& option, std::string& error);
  // Removes the folders made, deepest first, as far as they are empty.
  void remove_made();

 private:
  std::vector<std::string> made_;  // in the order made
};
