// pending_files.cpp - temporary names, checked writes and the final renames.
#include "files/pending_files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/paths.h"
#include "base/quoted.h"
#include "files/leftovers.h"

namespace {

std::string shown_path(const std::string& path) { return in_quotes(path, SHOWN_PATH_MAX); }

// Every byte written and the file closed without error (close reports a full disk on some
// file systems, e.g. NFS, where write did not).
bool write_all(int fd, const std::vector<unsigned char>& bytes, std::string& reason) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = std::strerror(n < 0 ? errno : ENOSPC);
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

// A new file beside path (so a rename stays on one file system) under a short hidden name of
// this process's, whatever the length of path's own name, marked unfinished from its first
// moment; its name goes to name.
int create_beside(const std::string& path, std::string& name) {
  static unsigned serial = 0;
  for (;;) {
    name = in_folder(folder_of(path), ".teaparty-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kUnfinishedFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

// A whole copy of the file at path in a new marked file beside it (its name in copy), for a file
// system where a second link to it cannot be made; copied a piece at a time, whatever its size.
// False with errno set; nothing is left.
bool copy_beside(const std::string& path, std::string& copy) {
  const int from = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (from < 0) return false;
  const int to = create_beside(path, copy);
  if (to < 0) {
    const int error = errno;
    close(from);
    errno = error;
    return false;
  }
  unsigned char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        ok = false;
      } else {
        done += w;
      }
    }
    if (!ok) break;
  }
  int error = errno;
  close(from);
  if (close(to) != 0 && ok) {  // a full disk shows here on some file systems
    error = errno;
    ok = false;
  }
  if (!ok) {
    unlink(copy.c_str());
    errno = error;
  }
  return ok;
}

// What is renamed into place keeps the mark until it is there, and then gets its mode through a
// descriptor opened before the rename, so that the mode goes to what was renamed whatever stands
// at its name by then. Where it cannot be opened (an umask that took the owner's read), the
// name is all there is.
int open_for_mode(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); }

void give_mode(int fd, const std::string& now_at, mode_t mode) {
  if (fd >= 0) {
    fchmod(fd, mode);
    close(fd);
  } else {
    chmod(now_at.c_str(), mode);
  }
}

// rename that never replaces: EEXIST when anything stands at to. Where renameat2's
// RENAME_NOREPLACE is refused (a file system or kernel without it, or a sandbox that blocks the
// call) or unknown (a C library without it: the web build's), a file gets its new name as a second link and then loses the old one; where there are
// no hard links either, and for a folder, the name is first claimed by making an empty file or
// folder there (which fails if anything stands there) and the rename replaces only that. The
// claim is marked unfinished from its first moment: a kill before the rename leaves a name the
// scene reader refuses and a later save takes away, never an empty file that reads as a scene.
int rename_no_replace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EPERM && errno != EOPNOTSUPP) return -1;
#endif
  struct stat st;
  if (lstat(from, &st) != 0) return -1;
  const bool folder = S_ISDIR(st.st_mode);
  if (!folder) {
    if (link(from, to) == 0) {
      unlink(from);
      return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) return -1;
    const int fd = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kUnfinishedFileMode);
    if (fd < 0) return -1;
    close(fd);
  } else if (mkdir(to, kUnfinishedFolderMode) != 0) {
    return -1;
  }
  if (std::rename(from, to) == 0) return 0;
  const int error = errno;
  if (folder)
    rmdir(to);
  else
    unlink(to);
  errno = error;
  return -1;
}

}  // namespace

bool rename_to_new_name(const std::string& from, const NewNames& name, mode_t mode, std::string& path,
                        std::string& reason) {
  const int fd = open_for_mode(from);
  // A bound only so that a folder that takes no name at all (every one refused as taken) ends.
  constexpr int kMostTries = 1000000;
  for (int n = 1; n <= kMostTries; ++n) {
    path = name(n);
    if (rename_no_replace(from.c_str(), path.c_str()) == 0) {
      give_mode(fd, path, mode);
      return true;
    }
    if (errno != EEXIST && errno != ENOTEMPTY) break;
  }
  reason = std::strerror(errno);
  if (fd >= 0) close(fd);
  return false;
}

bool write_new_file(const NewNames& name, const std::vector<unsigned char>& bytes, std::string& path,
                    std::string& error) {
  std::string temp, reason;
  path = name(1);
  const int fd = create_beside(path, temp);
  bool written = false;
  if (fd < 0) {
    reason = std::strerror(errno);
  } else if (write_all(fd, bytes, reason)) {
    written = rename_to_new_name(temp, name, finished_file_mode(), path, reason);
  }
  if (!written) {
    if (fd >= 0) unlink(temp.c_str());
    error = "could not write " + shown_path(path) + ": " + reason;
    return false;
  }
  return true;
}

bool check_final_name(const std::string& path, std::string& error) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot write " + shown_path(path) + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  const char* what = S_ISDIR(st.st_mode)    ? "is a folder"
                     : S_ISLNK(st.st_mode)  ? "is a symbolic link"
                     : S_ISFIFO(st.st_mode) ? "is not a regular file (a FIFO)"
                     : S_ISSOCK(st.st_mode) ? "is not a regular file (a socket)"
                                            : "is not a regular file (a device)";
  error = shown_path(path) + " " + what + ": only a regular file is replaced";
  return false;
}

PendingFiles::~PendingFiles() {
  drop_backups();
  discard();
}

bool PendingFiles::write(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
  File f{"", path, "", 0, false};
  std::string reason;
  int fd = create_beside(path, f.temp);
  if (fd < 0) {
    reason = std::strerror(errno);
  } else if (!write_all(fd, bytes, reason)) {
    unlink(f.temp.c_str());
    fd = -1;
  }
  if (fd < 0) {
    error = "could not write " + shown_path(path) + ": " + reason;
    return false;
  }
  files_.push_back(f);
  return true;
}

bool PendingFiles::commit(std::string& error) {
  // Every name first: a refusal at the last must not cost the first its old file.
  for (const File& f : files_) {
    if (!check_final_name(f.path, error)) {
      discard();
      return false;
    }
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    File& f = files_[i];
    struct stat st;
    const bool replaces = lstat(f.path.c_str(), &st) == 0;
    std::string reason;
    bool linked = false;
    if (replaces) {
      // The old file's permissions carry over; it is kept under a second name until the backups
      // are dropped or the commit is undone: a hard link, or where links are not possible a
      // whole copy. Never moved aside: the name holds a whole file, the old or the new, at every
      // moment.
      f.mode = st.st_mode & 07777;
      int fd = create_beside(f.path, f.old);
      if (fd >= 0) {
        close(fd);
        unlink(f.old.c_str());
        linked = link(f.path.c_str(), f.old.c_str()) == 0;
      }
      if (fd < 0 || (!linked && !copy_beside(f.path, f.old))) {
        reason = std::strerror(errno);
        f.old.clear();
      }
    }
    if (reason.empty()) {
      const int fd = open_for_mode(f.temp);
      if (std::rename(f.temp.c_str(), f.path.c_str()) == 0) {
        give_mode(fd, f.path, replaces ? f.mode : finished_file_mode());
      } else {
        reason = std::strerror(errno);
        if (fd >= 0) close(fd);
      }
    }
    if (!reason.empty()) {
      error = "could not write " + shown_path(f.path) + ": " + reason;
      // The old file never left its name: only its second one goes, then every earlier file
      // is put back.
      if (!f.old.empty()) unlink(f.old.c_str());
      f.old.clear();
      put_back(i);
      discard();
      return false;
    }
    // The second link is now the old file's only one: marked as ours, so that a later run
    // takes it away if this one is killed before it drops the backups or undoes the commit.
    if (linked) chmod(f.old.c_str(), kUnfinishedFileMode);
    f.placed = true;
  }
  return true;
}

void PendingFiles::put_back(size_t count) {
  for (size_t i = count; i-- > 0;) {
    File& f = files_[i];
    if (!f.placed) continue;
    if (!f.old.empty()) {
      chmod(f.old.c_str(), f.mode);  // unmarked before it is a final name again
      std::rename(f.old.c_str(), f.path.c_str());
    } else {
      unlink(f.path.c_str());
    }
    f.placed = false;
    f.old.clear();
  }
}

void PendingFiles::drop_backups() {
  for (File& f : files_) {
    if (!f.placed) continue;
    if (!f.old.empty()) unlink(f.old.c_str());
    f.old.clear();
  }
  files_.erase(std::remove_if(files_.begin(), files_.end(), [](const File& f) { return f.placed; }), files_.end());
}

void PendingFiles::undo() {
  put_back(files_.size());
  files_.clear();
}

void PendingFiles::discard() {
  for (const File& f : files_)
    if (!f.placed) unlink(f.temp.c_str());
  files_.erase(std::remove_if(files_.begin(), files_.end(), [](const File& f) { return !f.placed; }),
               files_.end());
}

std::vector<std::string> PendingFiles::paths() const {
  std::vector<std::string> out;
  for (const File& f : files_) out.push_back(f.path);
  return out;
}

bool write_file_whole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
  PendingFiles files;
  if (!files.write(path, bytes, error) || !files.commit(error)) return false;
  files.drop_backups();
  return true;
}
