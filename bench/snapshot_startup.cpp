// snapshot_startup.cpp - teaparty-snapshot timed from fork to exit, without a display.
#include "bench/snapshot_startup.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "bench/pass_clock.h"

std::string snapshot_beside_bench() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (self.parent_path() / "teaparty-snapshot").string();
}

namespace {

// One run of the tool into a folder of its own; its milliseconds, or -1 with the reason.
double time_one_run(const std::string& tool, std::string& error) {
  char folder[] = "/tmp/teaparty-bench-snapshot.XXXXXX";
  if (!mkdtemp(folder)) {
    error = "no temporary folder for the snapshot";
    return -1;
  }
  const double start = clock_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    execl(tool.c_str(), "teaparty-snapshot", "--size", "400", "--out", folder, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  const double ms = clock_ms() - start;
  std::error_code ec;
  const bool written = std::filesystem::exists(std::string(folder) + "/front.png", ec) &&
                       std::filesystem::exists(std::string(folder) + "/side.png", ec) &&
                       std::filesystem::exists(std::string(folder) + "/perspective.png", ec);
  std::filesystem::remove_all(folder, ec);
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !written) {
    error = tool + " failed (status " + std::to_string(status) + ")";
    return -1;
  }
  return ms;
}

}  // namespace

std::vector<std::vector<double>> measure_snapshot_startups(const std::vector<std::string>& tools, int count,
                                                           std::string& error) {
  for (const std::string& tool : tools)
    if (tool.empty() || access(tool.c_str(), X_OK) != 0) {
      error = "no teaparty-snapshot to run at '" + tool + "'";
      return {};
    }
  std::vector<std::vector<double>> times(tools.size());
  for (int i = 0; i < count; ++i)
    for (size_t k = 0; k < tools.size(); ++k) {
      const size_t t = (i + k) % tools.size();
      const double ms = time_one_run(tools[t], error);
      if (ms < 0) return {};
      times[t].push_back(ms);
    }
  return times;
}
