// text.cpp - blanks trimmed, words found in blank-separated lists, names listed, slips found.
#include "base/text.h"

#include <algorithm>
#include <cctype>

std::string trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

bool has_word(const char* list, const std::string& word) {
  if (!list) return false;
  const std::string all = std::string(" ") + list + " ";
  return all.find(" " + word + " ") != std::string::npos;
}

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

namespace {

// Edits (a letter added, dropped, changed, or two neighbours swapped) from a to b, a changed
// letter counting as change_cost, letters compared without case: "tme" is one from "time",
// "tiem" one, "Size" none from "size".
size_t edits_between(const std::string& a, const std::string& b, size_t change_cost) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : change_cost;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::vector<std::string> slips_of(const std::string& typed, const std::vector<std::string>& names) {
  std::vector<std::string> nearest;
  if (typed.size() < 3) return nearest;
  const bool short_name = typed.size() <= 5;
  size_t best = short_name ? 1 : 2;  // the fewest edits seen in a name kept
  for (const std::string& name : names) {
    const size_t d = edits_between(typed, name, short_name ? 2 : 1);
    if (d > best) continue;
    if (d < best) {
      best = d;
      nearest.clear();
    }
    if (nearest.size() < 3) nearest.push_back(name);
  }
  return nearest;
}
