// scene_file.cpp - reading and writing scene files.
#include "options/scene_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/quoted.h"
#include "base/text.h"
#include "files/leftovers.h"

namespace {

const char kByteOrderMark[] = "\xef\xbb\xbf";

// The length a line (line number, without its LF) is held to: the CR of a CRLF line end and
// the first line's byte-order mark are what an editor adds, not what the line says, so a line
// that is within the limit with LF alone stays within it however it was saved.
size_t content_length(const std::string& line, int number) {
  size_t n = line.size();
  if (n > 0 && line[n - 1] == '\r') --n;
  if (number == 1 && line.rfind(kByteOrderMark, 0) == 0) n -= 3;
  return n;
}

// Reads one line of a scene file over values; "FILE:LINE: reason" in error when it is bad.
bool read_scene_line(std::string line, int number, const std::string& file, const std::vector<SceneOption>& options,
                     SceneValues& values, std::string& error) {
  auto where = [&] { return shown(file, SHOWN_PATH_MAX) + ":" + std::to_string(number) + ": "; };
  if (content_length(line, number) > SCENE_LINE_MAX) {
    error = where() + "longer than " + std::to_string(SCENE_LINE_MAX) + " characters";
    return false;
  }
  // Editors that save UTF-8 with a byte-order mark put it before the first line.
  if (number == 1 && line.rfind(kByteOrderMark, 0) == 0) line.erase(0, 3);
  size_t hash = line.find('#');
  std::string content = trimmed(line.substr(0, hash));
  if (content.empty()) return true;
  size_t eq = content.find('=');
  if (eq == std::string::npos) {
    error = where() + in_quotes(content) + " is not a 'name = value' line";
    return false;
  }
  std::string name = trimmed(content.substr(0, eq));
  std::string value = trimmed(content.substr(eq + 1));
  int index = find_scene_option(options, name);
  if (index < 0) {
    error = where() + "unknown name " + in_quotes(name) +
            (name.rfind("--", 0) == 0 ? " (names are written without the leading --)" : "");
    return false;
  }
  std::string reason;
  if (!parse_scene_value(options[index], value, values[index], reason)) {
    error = where() + name + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace

bool read_scene_text(const std::string& text, const std::string& file, const std::vector<SceneOption>& options,
                     SceneValues& values, std::string& error) {
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (!read_scene_line(text.substr(start, end - start), number, file, options, values, error)) return false;
    start = end + 1;
  }
  return true;
}

// The file is read in pieces and each line taken as soon as it is whole, so that an endless
// or enormous file (/dev/zero, /dev/urandom) ends at its first bad or overlong line, or at the
// size limit, without being held in memory.
bool read_scene_file(const std::string& path, const std::vector<SceneOption>& options, SceneValues& values,
                     std::string& error) {
  const std::string name = shown(path, SHOWN_PATH_MAX);
  // A folder opens and reads as empty on Linux, which would pass for a file with no lines.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = name + ": cannot read it: it is a folder";
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = name + ": cannot read it: " + std::strerror(errno);
    return false;
  }
  // A save cut short can leave its claim on a name: an empty file marked as unfinished, which
  // would otherwise read as a scene of start values. (Whatever is renamed into place is whole.)
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && marked_unfinished(st.st_mode)) {
    close(fd);
    error = name + ": cannot read it: a save that was cut short left it unfinished";
    return false;
  }
  std::string pending;
  size_t total = 0;
  int number = 1;
  bool ok = true;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = name + ": cannot read it: " + std::strerror(errno);
      ok = false;
      break;
    }
    total += static_cast<size_t>(n);
    if (total > SCENE_FILE_MAX) {
      error = name + ": larger than " + std::to_string(SCENE_FILE_MAX >> 20) + " MB: not a scene file";
      ok = false;
      break;
    }
    if (n == 0) {
      ok = pending.empty() || read_scene_line(pending, number, path, options, values, error);
      break;
    }
    pending.append(buffer, static_cast<size_t>(n));
    size_t start = 0, end;
    while (ok && (end = pending.find('\n', start)) != std::string::npos) {
      ok = read_scene_line(pending.substr(start, end - start), number++, path, options, values, error);
      start = end + 1;
    }
    pending.erase(0, start);
    // A line still without its end is judged by its length already.
    if (ok && content_length(pending, number) > SCENE_LINE_MAX)
      ok = read_scene_line(pending, number, path, options, values, error);
    if (!ok) break;
  }
  close(fd);
  return ok;
}

std::string scene_file_text(const std::vector<SceneOption>& options, const SceneValues& values) {
  std::string text =
      "# A teaparty scene: every value of the \"Control\" panel, one 'name = value' per line.\n"
      "# Render it with: teaparty-snapshot --scene FILE (options after --scene win over it).\n";
  std::string group = "\n";
  for (size_t i = 0; i < options.size(); ++i) {
    const SceneOption& o = options[i];
    if (o.group != group) {
      group = o.group;
      text += "\n# [" + (group.empty() ? std::string("Control") : group) + "]\n";
    }
    text += "# \"" + o.label + "\": " + scene_value_shape(o) + ", " + scene_value_range(o) + "\n";
    text += o.name + " = " + scene_value_text(o, values[i]) + "\n";
  }
  return text;
}

std::string scene_file_text(const std::vector<SceneOption>& options, const Scene& scene) {
  return scene_file_text(options, scene_values_of(options, scene));
}
