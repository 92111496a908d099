// quoted.h - input shown back in messages: shortened, with control characters escaped, so a
// message stays one short line and nothing typed reaches the terminal as a control sequence.
#pragma once

#include <string>

// The longest piece of a value, and of a path, a message shows, in bytes, before "...".
constexpr size_t SHOWN_MAX = 80;
constexpr size_t SHOWN_PATH_MAX = 240;

// text as a message shows it: the characters that begin in its first max bytes, then "..."
// where more follow; \n, \r and \t written so, other control characters, C1 controls and
// bytes that are not UTF-8 as \xHH, invisible characters (every default-ignorable one: zero
// widths, direction controls, soft hyphens, variation selectors, tags, the byte-order mark;
// and the line separators) as \uHHHH, or \UHHHHHHHH past U+FFFF.
std::string shown(const std::string& text, size_t max = SHOWN_MAX);

// shown(text, max) in single quotes.
std::string in_quotes(const std::string& text, size_t max = SHOWN_MAX);
