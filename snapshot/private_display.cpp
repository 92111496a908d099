// private_display.cpp - starting and stopping a private Xvfb server.
// Xvfb picks a free display number itself and reports it on a pipe (-displayfd), so two
// runs at once never race for the same number. The server is ended at normal exit, on
// SIGINT/SIGTERM/SIGHUP, and by the kernel if this process dies any other way
// (PR_SET_PDEATHSIG), so a snapshot never leaves a server behind.
#include "snapshot/private_display.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile pid_t server_pid = 0;

constexpr int kStartTimeoutMs = 20000;
constexpr int kStopTimeoutMs = 5000;

// Async-signal-safe: kill, nanosleep and waitpid only.
void end_server() {
  pid_t pid = server_pid;
  if (pid <= 0) return;
  server_pid = 0;
  kill(pid, SIGTERM);
  const timespec tick = {0, 10 * 1000 * 1000};
  for (int waited = 0; waited < kStopTimeoutMs; waited += 10) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    nanosleep(&tick, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void on_signal(int sig) {
  end_server();
  signal(sig, SIG_DFL);
  raise(sig);
}

[[noreturn]] void exec_server(int report_fd, pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);  // the parent died before the line above took effect
  int null_fd = open("/dev/null", O_RDWR);
  if (null_fd >= 0) {
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
  }
  std::string fd_text = std::to_string(report_fd);
  execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1400x1000x24", "-nolisten", "tcp",
         static_cast<char*>(nullptr));
  _exit(127);
}

// Reads the display number Xvfb writes once it accepts connections; empty if it never does.
std::string read_display_number(int fd) {
  std::string number;
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed >= kStartTimeoutMs) return "";
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(kStartTimeoutMs - elapsed)) <= 0) continue;
    char c;
    ssize_t n = read(fd, &c, 1);
    if (n <= 0) return "";  // Xvfb ended (or could not be run) without reporting
    if (c == '\n') return number;
    if (c < '0' || c > '9') return "";
    number += c;
  }
}

// Whether a display can be opened now: GLUT would otherwise end the program with its own
// message when it cannot.
bool display_opens(const char* name) {
  Display* d = XOpenDisplay(name);
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

}  // namespace

bool ensure_display(std::string& error) {
  const char* display = std::getenv("DISPLAY");
  const bool was_set = display && *display;
  if (was_set) {
    if (display_opens(display)) return true;
    std::fprintf(stderr, "teaparty-snapshot: cannot open display '%s' (DISPLAY); using a private one instead\n",
                 display);
  }

  int fds[2];
  if (pipe(fds) != 0) {
    error = std::string("no X display, and no pipe to start Xvfb: ") + std::strerror(errno);
    return false;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    error = std::string("no X display, and Xvfb could not be started: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    exec_server(fds[1], parent);
  }
  close(fds[1]);
  server_pid = pid;
  std::atexit(stop_private_display);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, on_signal);

  std::string number = read_display_number(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    end_server();
    error = std::string(was_set ? "the display in DISPLAY cannot be opened" : "no X display (DISPLAY is unset)") +
            " and Xvfb could not be started; install xvfb or set DISPLAY";
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

void stop_private_display() { end_server(); }
