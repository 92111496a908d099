// leftovers.cpp - the mark of unfinished saves, and the removal of what killed ones left.
#include "files/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace {

constexpr std::time_t kStaleSeconds = 60;

// The process's umask, read without setting it (umask() would change it for every thread for a
// moment).
mode_t current_umask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

bool all_digits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A pid as a name writes it: digits with no leading zero, small enough for a pid; else 0.
pid_t pid_of(const std::string& digits) {
  if (!all_digits(digits) || digits.size() > 9 || digits[0] == '0') return 0;
  return static_cast<pid_t>(std::stol(digits));
}

// "YYYYMMDD-HHMMSS" at text's start; its length, or 0.
size_t stamp_length(const std::string& text) {
  const std::string stamp = "dddddddd-dddddd";
  if (text.size() < stamp.size()) return 0;
  for (size_t i = 0; i < stamp.size(); ++i) {
    const char c = text[i];
    if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != stamp[i]) return 0;
  }
  return stamp.size();
}

const std::string kHead = ".teaparty-";

// Whether what stands at name in dir_fd is still the one judged (same device and inode),
// reached without following a link, and this user's; its open descriptor in fd.
bool still_judged(int dir_fd, const std::string& name, const struct stat& judged, int flags, int& fd) {
  fd = openat(dir_fd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_dev != judged.st_dev || st.st_ino != judged.st_ino || st.st_uid != geteuid() ||
      !marked_unfinished(st.st_mode)) {
    close(fd);
    return false;
  }
  return true;
}

// A killed save's hidden folder, taken away when it holds only regular files, as a save's does:
// anything else in it means the folder is not a save's, and all of it stays.
void remove_partial_folder(int dir_fd, const std::string& name, const struct stat& judged) {
  int fd;
  if (!still_judged(dir_fd, name, judged, O_RDONLY | O_DIRECTORY, fd)) return;
  DIR* inside = fdopendir(fd);
  if (!inside) {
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

// A temporary file of a process gone: it goes when it is still what was judged.
void remove_file(int dir_fd, const std::string& name, const struct stat& judged) {
  int fd;
  if (!still_judged(dir_fd, name, judged, O_RDONLY | O_NONBLOCK, fd)) return;
  close(fd);
  unlinkat(dir_fd, name.c_str(), 0);
}

// What stands marked at a save's name: an empty claim goes; a whole save, whose process was
// killed as it put it into place, just before it gave it its mode, gets that mode.
void settle_save_name(int dir_fd, const std::string& name, const struct stat& judged) {
  const bool folder = S_ISDIR(judged.st_mode);
  int fd;
  if (!still_judged(dir_fd, name, judged, O_RDONLY | O_NONBLOCK | (folder ? O_DIRECTORY : 0), fd)) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && !folder && st.st_size == 0) {
    unlinkat(dir_fd, name.c_str(), 0);
  } else if (!folder || unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) != 0) {  // only an empty folder goes
    fchmod(fd, folder ? finished_folder_mode() : finished_file_mode());
  }
  close(fd);
}

bool process_gone(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

// What of dir_fd's entry name, as st found it, is a killed save's to settle: 'd' a hidden folder
// to take away, 'f' a temporary file to take away, 's' what stands at a save's name, 0 nothing.
char leftover_kind(const std::string& name, const struct stat& st, std::time_t now) {
  if (st.st_uid != geteuid() || !marked_unfinished(st.st_mode) || now - st.st_mtime < kStaleSeconds) return 0;
  if (S_ISREG(st.st_mode)) {
    if (const pid_t pid = temporary_file_pid(name)) return st.st_nlink == 1 && process_gone(pid) ? 'f' : 0;
    return save_name(name) && st.st_nlink == 1 ? 's' : 0;
  }
  if (S_ISDIR(st.st_mode)) {
    if (const pid_t pid = partial_folder_pid(name)) return process_gone(pid) ? 'd' : 0;
    return save_name(name) ? 's' : 0;
  }
  return 0;
}

}  // namespace

bool marked_unfinished(mode_t mode) { return (mode & 07077) == 01000; }

mode_t finished_file_mode() { return 0666 & ~current_umask(); }

mode_t finished_folder_mode() { return 0755 & ~current_umask(); }

pid_t temporary_file_pid(const std::string& name) {
  if (name.compare(0, kHead.size(), kHead) != 0) return 0;
  const size_t dash = name.find('-', kHead.size());
  if (dash == std::string::npos || !all_digits(name.substr(dash + 1))) return 0;
  return pid_of(name.substr(kHead.size(), dash - kHead.size()));
}

pid_t partial_folder_pid(const std::string& name) {
  static const std::string middle = ".partial-";
  if (name.compare(0, kHead.size(), kHead) != 0) return 0;
  const size_t stamp = stamp_length(name.substr(kHead.size()));
  if (!stamp || name.compare(kHead.size() + stamp, middle.size(), middle) != 0) return 0;
  return pid_of(name.substr(kHead.size() + stamp + middle.size()));
}

bool save_name(const std::string& name) {
  static const std::string head = "teaparty-", ending = ".scene";
  if (name.compare(0, head.size(), head) != 0) return false;
  std::string rest = name.substr(head.size());
  const size_t stamp = stamp_length(rest);
  if (!stamp) return false;
  rest.erase(0, stamp);
  if (rest.size() >= ending.size() && rest.compare(rest.size() - ending.size(), ending.size(), ending) == 0)
    rest.erase(rest.size() - ending.size());
  return rest.empty() || (rest[0] == '-' && pid_of(rest.substr(1)) != 0);
}

void remove_leftovers(const std::string& folder) {
  const std::string dir = folder.empty() ? "." : folder;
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
  std::vector<std::pair<std::string, std::pair<char, struct stat>>> stale;
  while (const dirent* e = readdir(listing)) {
    const std::string name = e->d_name;
    struct stat st;
    if (name == "." || name == ".." || fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (const char kind = leftover_kind(name, st, now)) stale.push_back({name, {kind, st}});
  }
  closedir(listing);
  for (const auto& [name, found] : stale) {
    const auto& [kind, st] = found;
    if (kind == 'd')
      remove_partial_folder(dir_fd, name, st);
    else if (kind == 's')
      settle_save_name(dir_fd, name, st);
    else
      remove_file(dir_fd, name, st);
  }
  close(dir_fd);
}
