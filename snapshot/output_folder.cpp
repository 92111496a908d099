// output_folder.cpp - checking the output folder by writing in it, the one test that holds for
// every cause of failure (permissions, a read-only file system, a file in the way, root included).
#include "snapshot/output_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

bool prepare_output_folder(const std::string& dir, const std::string& option, std::string& error) {
  const std::string prefix = option + ": cannot write to '" + dir + "': ";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = prefix + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    error = prefix + "not a folder";
    return false;
  }
  std::string probe = dir + "/.teaparty-snapshot-XXXXXX";
  std::vector<char> name(probe.begin(), probe.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    error = prefix + std::strerror(errno);
    return false;
  }
  close(fd);
  unlink(name.data());
  return true;
}
