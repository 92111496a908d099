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

// One run of the tool with args (in which "FOLDER" stands for a new temporary folder) that must
// write every one of `written` into that folder. Its milliseconds, or a negative number with
// the reason in error. size, when given, gets the size of the first file written.
double timed_run(const std::string& tool, std::vector<std::string> args, const std::vector<std::string>& written,
                 std::uintmax_t* size, std::string& error) {
  char folder[] = "/tmp/teaparty-bench-snapshot.XXXXXX";
  if (!mkdtemp(folder)) {
    error = "no temporary folder for the snapshot";
    return -1;
  }
  for (std::string& a : args)
    if (a.rfind("FOLDER", 0) == 0) a = folder + a.substr(6);
  std::vector<char*> argv{const_cast<char*>("teaparty-snapshot")};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const double start = clock_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  const double ms = clock_ms() - start;

  std::error_code ec;
  bool all_there = true;
  for (const std::string& name : written)
    all_there = all_there && std::filesystem::is_regular_file(std::string(folder) + "/" + name, ec);
  if (all_there && size) *size = std::filesystem::file_size(std::string(folder) + "/" + written.front(), ec);
  std::filesystem::remove_all(folder, ec);
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !all_there) {
    error = tool;
    for (const std::string& a : args) error += " " + a;
    error += " failed (status " + std::to_string(status) + (all_there ? ")" : ", files missing)");
    return -1;
  }
  return ms;
}

}  // namespace

bool measure_snapshot_runs(int count, const std::string& before, SnapshotRuns& runs, std::string& error) {
  std::vector<std::string> stills = {snapshot_beside_bench()};
  if (!before.empty()) stills.push_back(before);
  for (const std::string& tool : stills)
    if (tool.empty() || access(tool.c_str(), X_OK) != 0) {
      error = "no teaparty-snapshot to run at '" + tool + "'";
      return false;
    }
  std::vector<double>* still_times[] = {&runs.still_ms, &runs.still_before_ms};
  for (int i = 0; i < count; ++i) {
    for (size_t k = 0; k < stills.size(); ++k) {
      const size_t t = (i + k) % stills.size();
      const double still = timed_run(stills[t], {"--size", "400", "--out", "FOLDER"},
                                     {"front.png", "side.png", "perspective.png"}, nullptr, error);
      if (still < 0) return false;
      still_times[t]->push_back(still);
    }
    const double gltf = timed_run(stills[0], {"--gltf", "FOLDER/teaparty.glb"}, {"teaparty.glb"}, &runs.gltf_bytes, error);
    if (gltf < 0) return false;
    runs.gltf_ms.push_back(gltf);
  }
  return true;
}
