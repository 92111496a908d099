// output_folder.h - making sure the outputs can be written before any window opens, and
// taking away again the folders a run made when it ends with nothing written.
#pragma once

#include <string>
#include <vector>

// A final name of the run's outputs, with the option that named it ("--out" for the pictures
// and films, "--frames-dir", "--gltf", "--save-scene").
struct OutputName {
  std::string option;
  std::string path;
};

// Whether every name reaches a file of its own: two that resolve to one file (the same text,
// or folders that are one through a link, "." or "..", compared as the file system resolves
// them, what does not exist yet lexically) would leave only the last one written. Otherwise
// false with a message naming both options and paths in error. Touches nothing.
bool check_names_apart(const std::vector<OutputName>& names, std::string& error);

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
