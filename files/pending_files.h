// pending_files.h - output written under temporary names beside the final ones and renamed
// into place only when everything is written, so a failure, a full disk or an interruption
// never leaves a truncated file, or a film without its frames, under a final name. Only a
// regular file is ever replaced, and it keeps its permissions; a name holds a whole file, the
// old one or the new, at every moment; until the commit's backups are dropped, every file it
// replaced can be put back. Temporary files carry the mark of unfinished saves
// (files/leftovers.h) until they are renamed into place. A new output (the viewer's saves)
// replaces nothing at all:
// it takes the first of its names that is free at the moment it is renamed into place.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Whether path may become an output: nothing there, or a regular file. Otherwise false with
// "'PATH' is a folder" (a symbolic link, not a regular file (a FIFO), ...) in error.
bool check_final_name(const std::string& path, std::string& error);

class PendingFiles {
 public:
  PendingFiles() = default;
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;
  // Removes whatever was written and not committed; keeps a commit not undone.
  ~PendingFiles();

  // Writes bytes to a temporary name beside path, to become path at commit(). False with a
  // message naming path when a byte could not be written (the partial file is removed).
  bool write(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
  // Checks every final name (check_final_name), then renames every written file to its final
  // name, in the order written, each old file set aside. On a failure every old file is back
  // as it was, the new ones are removed, and error says why.
  bool commit(std::string& error);
  // After a commit: removes the old files set aside. The commit can no longer be undone.
  void drop_backups();
  // After a commit: puts every old file back and removes the new ones.
  void undo();
  // Removes every file written and not committed.
  void discard();
  // The final names written so far, in order.
  std::vector<std::string> paths() const;

 private:
  struct File {
    std::string temp, path;
    std::string old;  // where the file that stood at path is kept ("" for none)
    mode_t mode = 0;  // ... and its permissions
    bool placed = false;
  };
  void put_back(size_t count);
  std::vector<File> files_;
};

// Writes bytes to path through a temporary name and a rename: the whole file or none.
bool write_file_whole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

// Names name(1), name(2), ...: the candidates for a new output, first choice first.
using NewNames = std::function<std::string(int)>;

// Renames from (a file or a folder) to the first of name(1), name(2), ... at which nothing
// stands at the moment of the rename, never over anything: two programs saving into one
// folder at once each get names of their own; once there it gets mode (it is renamed still
// marked unfinished, so that nothing of ours is ever unmarked before it is in place). Sets
// path; false with strerror's reason.
bool rename_to_new_name(const std::string& from, const NewNames& name, mode_t mode, std::string& path,
                        std::string& reason);

// Writes bytes as a new file at the first free one of name(1), name(2), ... (as
// rename_to_new_name), whole or not at all. Sets path, or error with why nothing was written.
bool write_new_file(const NewNames& name, const std::vector<unsigned char>& bytes, std::string& path,
                    std::string& error);
