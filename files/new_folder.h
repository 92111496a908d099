// new_folder.h - a new folder of files, whole or not at all: filled under a hidden name that
// carries the mark of an unfinished save (files/leftovers.h), then renamed into place under the
// first free one of its names, never over anything.
#pragma once

#include <string>
#include <vector>

#include "files/pending_files.h"

// One file of a new folder: its name in the folder and its bytes.
struct FolderFile {
  std::string name;
  std::vector<unsigned char> bytes;
};

// The files, in order, in a new folder at the first free one of name(1), name(2), ... (as
// rename_to_new_name), filled under the hidden name given (beside them, so that the rename stays
// on one file system) and renamed into place once everything is in it. On a failure, or once a
// stop signal is taken (files/stop_signals.h), the hidden folder is taken away again; error
// then says why, naming the files as they would have been named. Sets folder, or error with
// why nothing was written.
bool write_new_folder(const std::string& hidden, const NewNames& name, const std::vector<FolderFile>& files,
                      std::string& folder, std::string& error);
