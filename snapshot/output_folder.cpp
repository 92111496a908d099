// output_folder.cpp - checking an output folder by writing in it, the one test that holds for
// every cause of failure (permissions, a read-only file system, a file in the way, root
// included), and remembering which folders the run made.
#include "snapshot/output_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/quoted.h"

namespace fs = std::filesystem;

namespace {

// The file path reaches: absolute, the folders that exist through their links, the rest as
// written with "." and ".." taken out.
fs::path resolved(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return fs::path(path).lexically_normal();
  const fs::path r = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : r;
}

}  // namespace

bool check_names_apart(const std::vector<OutputName>& names, std::string& error) {
  // A film's frames can be many thousands of names: each is looked up among those before it.
  std::map<fs::path, size_t> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    const auto placed = seen.emplace(resolved(names[i].path), i);
    if (placed.second) continue;
    const OutputName& a = names[placed.first->second];
    const OutputName& b = names[i];
    const std::string first = a.option + " " + in_quotes(a.path, SHOWN_PATH_MAX);
    error = a.option == b.option ? first + " and " + in_quotes(b.path, SHOWN_PATH_MAX) + " are one file"
                                 : first + " and " + b.option + " " + in_quotes(b.path, SHOWN_PATH_MAX) +
                                       " are one file: one would replace the other";
    error += "; give each output a name of its own";
    return false;
  }
  return true;
}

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
