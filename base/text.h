// text.h - small pieces of plain text handling that several folders need.
#pragma once

#include <string>

// text without the blanks at either end: what a person leaves around a value or a name.
std::string trimmed(const std::string& text);

// Whether word stands in list as a whole word between blanks (or the list's ends): how GL and
// EGL list their extensions. No list (nullptr) holds no word.
bool has_word(const char* list, const std::string& word);
