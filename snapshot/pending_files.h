// pending_files.h - output written under temporary names beside the final ones and renamed
// into place only when everything is written, so a failure, a full disk or an interruption
// never leaves a truncated file, or a film without its frames, under a final name.
#pragma once

#include <string>
#include <vector>

class PendingFiles {
 public:
  PendingFiles() = default;
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;
  // Removes whatever was written and not committed.
  ~PendingFiles();

  // Writes bytes to a temporary name beside path, to become path at commit(). False with a
  // message naming path when a byte could not be written (the partial file is removed).
  bool write(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
  // Renames every written file to its final name, in the order written. On a failure the
  // files already renamed are removed again and the rest discarded.
  bool commit(std::string& error);
  // Removes every file written and not committed.
  void discard();
  // The final names written so far, in order.
  std::vector<std::string> paths() const;

 private:
  struct File {
    std::string temp, path;
  };
  std::vector<File> files_;
};

// Writes bytes to path through a temporary name and a rename: the whole file or none.
bool write_file_whole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
