// keep.cpp - Ctrl+S and Ctrl+P over the panel: the scene file, and the views' pictures with
// the scene file and the scene as glTF, each written whole or not at all, and the note that
// says so.
#include "app/keep.h"

#include "app/kept_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "base/quoted.h"
#include "files/pending_files.h"
#include "glui/glui.h"

namespace {

constexpr double kNoteSeconds = 6;  // long enough to read a path
constexpr double kFailureNoteSeconds = 12;  // a path and why it could not be written

GLUI* keep_panel = nullptr;
std::string keep_dir;

// name in dir as the viewer's notes show it: in the current folder without "./".
std::string saved_in(const std::string& dir, const std::string& name) {
  return in_folder(dir == "." ? "" : dir, name);
}

// dir/base + ending, then dir/base-2 + ending, ...: the names a save takes the first free one of.
NewNames dated_names(const std::string& dir, const std::string& base, const std::string& ending) {
  return [dir, base, ending](int n) {
    return saved_in(dir, n == 1 ? base + ending : base + "-" + std::to_string(n) + ending);
  };
}

void remove_folder(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& n : names) std::remove(saved_in(dir, n).c_str());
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

// While a save writes, the signals that stop the viewer (SIGTERM, as run.sh stops it; SIGINT and
// SIGHUP from a terminal) only ask the save to stop: it takes away what it wrote, and then the
// signal does what it would have done. One the program ignores stays ignored.
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t stop_signal = 0;

void on_stop_signal(int sig) { stop_signal = sig; }

class StopSignalsDeferred {
 public:
  StopSignalsDeferred() {
    stop_signal = 0;
    struct sigaction ask{};
    ask.sa_handler = on_stop_signal;
    sigemptyset(&ask.sa_mask);
    for (size_t i = 0; i < kCount; ++i) {
      sigaction(kStopSignals[i], nullptr, &before_[i]);
      if (before_[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &ask, nullptr);
    }
  }
  ~StopSignalsDeferred() {
    for (size_t i = 0; i < kCount; ++i) sigaction(kStopSignals[i], &before_[i], nullptr);
    if (stop_signal) std::raise(stop_signal);
  }
  StopSignalsDeferred(const StopSignalsDeferred&) = delete;
  StopSignalsDeferred& operator=(const StopSignalsDeferred&) = delete;

 private:
  static constexpr size_t kCount = sizeof kStopSignals / sizeof kStopSignals[0];
  struct sigaction before_[kCount];
};

// A process's partial folder, ".teaparty-YYYYMMDD-HHMMSS.partial-PID": the pid, or 0 for any
// other name.
pid_t partial_folder_pid(const std::string& name) {
  static const std::string head = ".teaparty-", middle = ".partial-";
  const std::string stamp = "dddddddd-dddddd";
  if (name.compare(0, head.size(), head) != 0 || name.size() <= head.size() + stamp.size() + middle.size())
    return 0;
  for (size_t i = 0; i < stamp.size(); ++i) {
    const char c = name[head.size() + i];
    if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != stamp[i]) return 0;
  }
  if (name.compare(head.size() + stamp.size(), middle.size(), middle) != 0) return 0;
  const std::string digits = name.substr(head.size() + stamp.size() + middle.size());
  if (digits.size() > 9 || digits[0] == '0') return 0;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return static_cast<pid_t>(std::stol(digits));
}

// A killed save's folder, name in the folder open as dir_fd, taken away when it is still the
// folder that was judged stale (same device and inode, reached without following a link), is
// this user's, and holds only regular files, as a save's does: anything else in it means the
// folder is not a save's, and all of it stays.
void remove_partial_folder(int dir_fd, const std::string& name, const struct stat& judged) {
  const int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  DIR* inside = nullptr;
  if (fstat(fd, &st) != 0 || st.st_dev != judged.st_dev || st.st_ino != judged.st_ino ||
      st.st_uid != geteuid() || !(inside = fdopendir(fd))) {
    close(fd);
    return;
  }
  std::vector<std::string> files;
  bool only_files = true;
  while (const dirent* e = readdir(inside)) {
    const std::string file = e->d_name;
    if (file == "." || file == "..") continue;
    struct stat f;
    if (fstatat(fd, file.c_str(), &f, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(f.st_mode)) {
      only_files = false;
      break;
    }
    files.push_back(file);
  }
  if (only_files)
    for (const std::string& file : files) unlinkat(fd, file.c_str(), 0);
  closedir(inside);  // and fd with it
  if (only_files) unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR);
}

// A save cut short by SIGKILL (or a crash) leaves its hidden partial folder behind: a later
// save takes away those of processes that are gone. Only folders of that name, directly in
// save_dir, and only when the process is gone and the folder has not changed for a while (a
// viewer on another machine saving into a shared folder has a pid that means nothing here).
// Everything is reached through the open folder, never by a name that could be swapped for a
// link in between (save_dir may be shared with other users).
void remove_stale_partial_folders(const std::string& save_dir) {
  constexpr std::time_t kStaleSeconds = 60;
  const std::string dir = save_dir.empty() ? "." : save_dir;
  const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return;
  const int list_fd = dup(dir_fd);
  DIR* listing = list_fd < 0 ? nullptr : fdopendir(list_fd);
  if (!listing) {
    if (list_fd >= 0) close(list_fd);
    close(dir_fd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::vector<std::pair<std::string, struct stat>> stale;
  while (const dirent* e = readdir(listing)) {
    const std::string name = e->d_name;
    const pid_t pid = partial_folder_pid(name);
    struct stat st;
    if (pid <= 0 || pid == getpid() || fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode))
      continue;
    if (now - st.st_mtime < kStaleSeconds || kill(pid, 0) == 0 || errno != ESRCH) continue;
    stale.emplace_back(name, st);
  }
  closedir(listing);
  for (const auto& [name, st] : stale) remove_partial_folder(dir_fd, name, st);
  close(dir_fd);
}

void note(const std::string& text, double seconds = kNoteSeconds) {
  std::fprintf(stderr, "teaparty: %s\n", text.c_str());
  if (keep_panel) keep_panel->show_note(text, seconds);
}

void on_shortcut(char letter) {
  std::string where, error;
  if (letter == 'S') {
    if (save_scene_now(keep_dir, std::time(nullptr), where, error))
      note("Scene saved: " + shown(where, SHOWN_PATH_MAX));
    else
      note("Scene not saved: " + error, kFailureNoteSeconds);
  } else if (letter == 'P') {
    if (save_pictures_now(keep_dir, std::time(nullptr), where, error))
      note("Views saved: " + shown(where + "/", SHOWN_PATH_MAX));
    else
      note("Views not saved: " + error, kFailureNoteSeconds);
  }
}

}  // namespace

void keep_from_panel(GLUI* panel, const std::string& save_dir) {
  keep_panel = panel;
  keep_dir = save_dir;
  panel->set_shortcut_handler(on_shortcut);
}

bool save_scene_now(const std::string& save_dir, std::time_t when, std::string& path, std::string& error) {
  const std::vector<unsigned char> bytes = scene_bytes();
  StopSignalsDeferred deferred;
  remove_stale_partial_folders(save_dir);
  return write_new_file(dated_names(save_dir, dated_name(when), ".scene"), bytes, path, error);
}

bool save_pictures_now(const std::string& save_dir, std::time_t when, std::string& folder, std::string& error) {
  std::vector<KeptFile> files;
  return kept_view_files(files, error) && save_folder_now(save_dir, when, files, folder, error);
}

bool save_folder_now(const std::string& save_dir, std::time_t when, const std::vector<KeptFile>& files,
                     std::string& folder, std::string& error) {
  StopSignalsDeferred deferred;
  remove_stale_partial_folders(save_dir);
  const std::string base = dated_name(when);
  const std::string hidden = saved_in(save_dir, "." + base + ".partial-" + std::to_string(getpid()));
  if (mkdir(hidden.c_str(), 0755) != 0) {
    error = "could not make a folder in " + in_quotes(save_dir, SHOWN_PATH_MAX) + ": " + std::strerror(errno);
    return false;
  }
  // Each file into the hidden folder; on a failure, or a stop signal, the folder is taken away
  // again.
  std::vector<std::string> written;
  auto given_up = [&](const std::string& why) {
    error = why;
    remove_folder(hidden, written);
    return false;
  };
  for (const KeptFile& f : files) {
    if (stop_signal) return given_up("interrupted");
    if (!write_file_whole(saved_in(hidden, f.name), f.bytes, error))
      return given_up(as_final(error, hidden, saved_in(save_dir, base)));
    written.push_back(f.name);
  }
  if (stop_signal) return given_up("interrupted");
  std::string reason;
  if (!rename_to_new_name(hidden, dated_names(save_dir, base, ""), folder, reason))
    return given_up("could not write " + in_quotes(folder, SHOWN_PATH_MAX) + ": " + reason);
  return true;
}
