// help_layout.h - how every program's --help is laid out: an option's left part (its name and
// what it takes) from column 2, the words of its help from a column of the program's choosing,
// and all of it wrapped at blanks within the 80 columns a terminal shows without wrapping
// lines of its own. The command-line reader (cli/command_line.h) lays out each entry of its
// table with these, so no program pads or breaks its help by hand.
#pragma once

#include <string>

// The width every line of --help keeps within.
constexpr size_t HELP_WIDTH = 80;

// words broken at blanks into lines that end by HELP_WIDTH, the first one starting at column
// first, the others at column indent (blanks in front of them); each line ends with a newline.
// A word longer than a line stands on a line of its own.
std::string wrapped(const std::string& words, size_t first, size_t indent);

// One entry of --help: left from column 2, words from column (on the next line when left
// reaches column - 2), wrapped under column. So two blanks or a line's end always part an
// entry's left from its words, and nothing reading the help back can take a word for the other.
std::string help_entry(const std::string& left, const std::string& words, size_t column);
