// text.h - small pieces of plain text handling that several folders need.
#pragma once

#include <string>
#include <vector>

// text without the blanks at either end: what a person leaves around a value or a name.
std::string trimmed(const std::string& text);

// Whether word stands in list as a whole word between blanks (or the list's ends): how GL and
// EGL list their extensions. No list (nullptr) holds no word.
bool has_word(const char* list, const std::string& word);

// Names as a sentence lists them: "front, side, perspective or all".
std::string listed(const std::vector<std::string>& names);

// The names a slip away from typed, in their order, at most three: one or two edits (a letter
// added, dropped, changed, or two neighbours swapped; letters compared without case), the
// fewest kept. One or two letters ("t") say nothing of which name was meant, and in a short
// name a changed letter more often makes another word than a slip ("tile" is not a slip of
// "time"): there only a letter left out, added or swapped counts. What "did you mean" offers,
// for options and for the names of scene files alike.
std::vector<std::string> slips_of(const std::string& typed, const std::vector<std::string>& names);
