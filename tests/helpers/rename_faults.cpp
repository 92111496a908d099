// rename_faults.cpp - file system faults at the calls that put files into place, so that tests
// reach every path by which a save can fail after its checks. Linked into the unit tests of the
// saving code, and built as a library that the end-to-end tests preload into the programs.
//
// RENAME_FAULTS names a control file, read again at every call; what it says holds from the
// call at which it first says it:
//   fail N        the N-th rename from then on (rename, renameat or renameat2) fails (EIO);
//   signal N S    the N-th rename from then on is made after the process sent itself signal S;
//   no-renameat2  renameat2 with flags fails (EINVAL), as on a file system without them;
//   no-link       link fails (EPERM), as on a file system without hard links.
// RENAME_FAULTS_LOG names a file that gets the target of every rename, one a line. With
// RENAME_FAULTS_UNDER set, only renames to a path that starts with it count at all (a program's
// other files, such as the panel layout a test reads, are renamed as always).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct Control {
  bool fail_now = false;
  int signal_now = 0;
  bool no_renameat2 = false;
  bool no_link = false;
};

// The control file's words; counting==true for a rename, whose number is counted.
Control control(bool counting) {
  static char said[256];
  static long renames = 0;
  Control c;
  const char* path = std::getenv("RENAME_FAULTS");
  if (!path) return c;
  char text[256] = {0};
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const ssize_t n = read(fd, text, sizeof text - 1);
    text[n > 0 ? n : 0] = '\0';
    close(fd);
  }
  if (std::strcmp(text, said) != 0) {  // new words: counting starts again
    std::strcpy(said, text);
    renames = 0;
  }
  c.no_renameat2 = std::strstr(text, "no-renameat2") != nullptr;
  c.no_link = std::strstr(text, "no-link") != nullptr;
  const char* fail = std::strstr(text, "fail ");
  const char* signal = std::strstr(text, "signal ");
  if (counting) {
    ++renames;
    c.fail_now = fail && std::atol(fail + 5) == renames;
    char* number_end = nullptr;
    if (signal && std::strtol(signal + 7, &number_end, 10) == renames) c.signal_now = std::atoi(number_end);
  }
  return c;
}

void log_rename(const char* to) {
  const char* path = std::getenv("RENAME_FAULTS_LOG");
  if (!path) return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const size_t length = std::strlen(to);
  if (write(fd, to, length) == static_cast<ssize_t>(length)) (void)!write(fd, "\n", 1);
  close(fd);
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A rename's fault, if it has one: -1 with errno set, else 0.
int rename_fault(const char* to) {
  const char* under = std::getenv("RENAME_FAULTS_UNDER");
  if (under && std::strncmp(to, under, std::strlen(under)) != 0) return 0;
  log_rename(to);
  const Control c = control(true);
  if (c.signal_now) kill(getpid(), c.signal_now);
  if (!c.fail_now) return 0;
  errno = EIO;
  return -1;
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  if (rename_fault(to)) return -1;
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  if (rename_fault(to)) return -1;
  return real<int (*)(int, const char*, int, const char*)>("renameat")(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
  if (flags && control(false).no_renameat2) {
    errno = EINVAL;
    return -1;
  }
  if (rename_fault(to)) return -1;
  return real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) {
  if (control(false).no_link) {
    errno = EPERM;
    return -1;
  }
  return real<int (*)(const char*, const char*)>("link")(from, to);
}

}  // extern "C"
