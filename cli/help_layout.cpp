// help_layout.cpp - laying out the lines of --help.
#include "cli/help_layout.h"

std::string wrapped(const std::string& words, size_t first, size_t indent) {
  std::string out, line;
  size_t at = first;  // the column the line being filled starts at
  size_t start = 0;
  while (start <= words.size()) {
    size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    const std::string word = words.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && at + line.size() + 1 + word.size() > HELP_WIDTH) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
      at = indent;
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

std::string help_entry(const std::string& left, const std::string& words, size_t column) {
  const std::string head = "  " + left;
  if (head.size() + 2 > column) return head + "\n" + std::string(column, ' ') + wrapped(words, column, column);
  return head + std::string(column - head.size(), ' ') + wrapped(words, column, column);
}
