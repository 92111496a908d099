// leftovers.h - what a save cut short by SIGKILL (or a crash) leaves behind, and how a later
// save takes it away. Everything a save has not finished carries a mark that only our saves
// make: its mode has the sticky bit and no permission for group or others (a file 01600, a
// folder 01700). A temporary file, a save's hidden folder and the claim on a name (where a file
// system offers no other way to rename without replacing) are made with it from the first
// moment and lose it just after they are put into place, so a name alone never makes anything
// ours, and nothing of ours is ever unmarked before it is where it belongs. Depends on POSIX file calls only.
#pragma once

#include <sys/types.h>

#include <string>

constexpr mode_t kUnfinishedFileMode = 01600;
constexpr mode_t kUnfinishedFolderMode = 01700;

// Whether mode carries the mark of something a save has not finished.
bool marked_unfinished(mode_t mode);

// The modes a finished file and folder of ours get: 0666 and 0755 less the process's umask.
mode_t finished_file_mode();
mode_t finished_folder_mode();

// The process a name of a save's own was made by, or 0 when name is not one: a hidden
// temporary file ".teaparty-PID-N", a save's hidden folder ".teaparty-YYYYMMDD-HHMMSS.partial-PID".
pid_t temporary_file_pid(const std::string& name);
pid_t partial_folder_pid(const std::string& name);
// Whether name is one a save is put into place under: "teaparty-YYYYMMDD-HHMMSS", with "-N"
// after it or not, with ".scene" after that or not.
bool save_name(const std::string& name);

// Takes away from folder (not below it) what killed saves left: temporary files and hidden
// folders of processes that are gone, and empty claims on a save's name; a whole save at its
// name still marked (its process killed just after the rename that put it there) gets the mode
// it was to get. Only what carries the mark, is this user's, under one of those exact names,
// and has lain untouched for a minute (a viewer on another machine saving into a shared folder
// has a pid that means nothing here); a hidden folder only while it holds nothing but files.
// Everything is reached through the open folder, never by a name that could be swapped for a
// link in between (the folder may be shared with other users).
void remove_leftovers(const std::string& folder);
