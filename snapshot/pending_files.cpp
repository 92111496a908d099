// pending_files.cpp - temporary names, checked writes and the final renames.
#include "snapshot/pending_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The temporary name: hidden, beside the final name (so the rename stays on one file
// system), and unique to this process.
std::string temp_name(const std::string& path, size_t serial) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + base + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(serial);
}

// Every byte written and the file closed without error (close reports a full disk on some
// file systems, e.g. NFS, where write did not).
bool write_all(const std::string& file, const std::vector<unsigned char>& bytes, std::string& reason) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = std::strerror(n < 0 ? errno : ENOSPC);
      close(fd);
      unlink(file.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    reason = std::strerror(errno);
    unlink(file.c_str());
    return false;
  }
  return true;
}

}  // namespace

PendingFiles::~PendingFiles() { discard(); }

bool PendingFiles::write(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
  File f{temp_name(path, files_.size()), path};
  std::string reason;
  if (!write_all(f.temp, bytes, reason)) {
    error = "could not write '" + path + "': " + reason;
    return false;
  }
  files_.push_back(f);
  return true;
}

bool PendingFiles::commit(std::string& error) {
  for (size_t i = 0; i < files_.size(); ++i) {
    if (std::rename(files_[i].temp.c_str(), files_[i].path.c_str()) != 0) {
      error = "could not write '" + files_[i].path + "': " + std::strerror(errno);
      for (size_t j = 0; j < i; ++j) std::remove(files_[j].path.c_str());
      files_.erase(files_.begin(), files_.begin() + static_cast<long>(i));
      discard();
      return false;
    }
  }
  files_.clear();
  return true;
}

void PendingFiles::discard() {
  for (const File& f : files_) std::remove(f.temp.c_str());
  files_.clear();
}

std::vector<std::string> PendingFiles::paths() const {
  std::vector<std::string> out;
  for (const File& f : files_) out.push_back(f.path);
  return out;
}

bool write_file_whole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
  PendingFiles files;
  return files.write(path, bytes, error) && files.commit(error);
}
