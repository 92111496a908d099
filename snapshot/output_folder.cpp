// output_folder.cpp - checking an output folder by writing in it, the one test that holds for
// every cause of failure (permissions, a read-only file system, a file in the way, root
// included), and remembering which folders the run made.
#include "snapshot/output_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/quoted.h"

namespace fs = std::filesystem;

bool OutputFolders::prepare(const std::string& dir, const std::string& option, std::string& error) {
  const std::string prefix = option + ": cannot write to " + in_quotes(dir, SHOWN_PATH_MAX) + ": ";
  const size_t made_before = made_.size();
  auto refuse = [&](const std::string& reason) {
    while (made_.size() > made_before) {
      rmdir(made_.back().c_str());
      made_.pop_back();
    }
    error = prefix + reason;
    return false;
  };
  // The missing folders from the outermost in, each made on its own so that each is known.
  fs::path target = fs::path(dir).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = target; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (fs::symlink_status(p, ec).type() != fs::file_type::not_found) break;
    missing.insert(missing.begin(), p);
  }
  for (const fs::path& p : missing) {
    const bool made = fs::create_directory(p, ec);
    if (ec) return refuse(ec.message());
    if (made) made_.push_back(p.string());
  }
  if (!fs::is_directory(dir, ec)) return refuse(std::strerror(ENOTDIR));
  std::string probe = dir + "/.teaparty-snapshot-XXXXXX";
  std::vector<char> name(probe.begin(), probe.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return refuse(std::strerror(errno));
  close(fd);
  unlink(name.data());
  return true;
}

void OutputFolders::remove_made() {
  while (!made_.empty()) {
    rmdir(made_.back().c_str());
    made_.pop_back();
  }
}
