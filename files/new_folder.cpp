// new_folder.cpp - a folder filled under a hidden name and renamed into place.
#include "files/new_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/paths.h"
#include "base/quoted.h"
#include "files/leftovers.h"
#include "files/stop_signals.h"

namespace {

void remove_folder(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& n : names) std::remove(in_folder(dir, n).c_str());
  rmdir(dir.c_str());
}

// A message about a file in the hidden folder, told in the name the user would have seen (as
// messages show names: escaped).
std::string as_final(std::string error, const std::string& hidden, const std::string& final_folder) {
  const std::string from = shown(hidden, SHOWN_PATH_MAX), to = shown(final_folder, SHOWN_PATH_MAX);
  for (size_t at = error.find(from); at != std::string::npos; at = error.find(from, at + to.size()))
    error.replace(at, from.size(), to);
  return error;
}

}  // namespace

bool write_new_folder(const std::string& hidden, const NewNames& name, const std::vector<FolderFile>& files,
                      std::string& folder, std::string& error) {
  const std::string first = name(1);
  // Marked from the moment it exists: a kill at any point leaves nothing a later save cannot
  // prove is its own.
  if (mkdir(hidden.c_str(), kUnfinishedFolderMode) != 0) {
    const std::string dir = folder_of(first);
    error = "could not make a folder in " + in_quotes(dir.empty() ? "." : dir, SHOWN_PATH_MAX) + ": " +
            std::strerror(errno);
    return false;
  }
  std::vector<std::string> written;
  auto given_up = [&](const std::string& why) {
    error = why;
    remove_folder(hidden, written);
    return false;
  };
  for (const FolderFile& f : files) {
    if (stop_signal_taken()) return given_up("interrupted");
    if (!write_file_whole(in_folder(hidden, f.name), f.bytes, error))
      return given_up(as_final(error, hidden, first));
    written.push_back(f.name);
  }
  if (stop_signal_taken()) return given_up("interrupted");
  std::string reason;
  if (!rename_to_new_name(hidden, name, finished_folder_mode(), folder, reason))
    return given_up("could not write " + in_quotes(folder, SHOWN_PATH_MAX) + ": " + reason);
  return true;
}
