// help_layout_test.cpp - the one layout of every program's --help: entries padded to their
// column or their words put under it, words wrapped at blanks within 80 columns.
#include <gtest/gtest.h>

#include <string>

#include "cli/command_line.h"
#include "cli/help_layout.h"

namespace {

// Every line of text, each ending with a newline, within HELP_WIDTH.
void expect_within_width(const std::string& text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    EXPECT_LE(end - start, HELP_WIDTH) << text.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace

TEST(HelpLayout, Entries) {
  const std::string long_words(29, 'w');  // two and a blank end at column 79 from 20
  // left | words | column | lines
  const struct {
    std::string left, words;
    size_t column;
    std::string lines;
  } cases[] = {
      {"--tile", "side by side", 20, "  --tile            side by side\n"},
      // Two blanks part them at the least: a left one short of the column puts the words under it.
      {"--save-scene FI", "write", 20, "  --save-scene FI   write\n"},
      {"--save-scene FIL", "write", 20, "  --save-scene FIL  write\n"},
      {"--save-scene FILE", "write", 20, "  --save-scene FILE\n                    write\n"},
      {"-h, --help", "show", 16, "  -h, --help    show\n"},
      // Wrapped at the last blank that keeps the line within 80, continued under the column.
      {"--x", long_words + " " + long_words + " " + long_words, 20,
       "  --x               " + long_words + " " + long_words + "\n" + std::string(20, ' ') + long_words + "\n"},
      // Blanks in a row are one break, not empty words.
      {"--x", "a  b ", 8, "  --x   a b\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(help_entry(c.left, c.words, c.column), c.lines) << c.left;
    expect_within_width(help_entry(c.left, c.words, c.column));
  }
}

TEST(HelpLayout, Paragraphs) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i % 10) + " ";
  for (size_t indent : {0u, 2u, 34u}) {
    const std::string text = std::string(indent, ' ') + wrapped(words, indent, indent);
    expect_within_width(text);
    // Nothing lost or added but the breaks and the indents.
    std::string joined;
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      EXPECT_EQ(line.find_first_not_of(' '), indent) << line;
      joined += line.substr(indent) + " ";
      start = end + 1;
    }
    EXPECT_EQ(joined, words) << indent;
  }
  // A word longer than a line stands alone rather than being cut.
  const std::string huge(100, 'x');
  EXPECT_EQ(wrapped("a " + huge + " b", 0, 0), "a\n" + huge + "\nb\n");
}

// --version names the program and the version the build was made as.
TEST(HelpLayout, VersionLine) {
  const std::string line = version_line("teaparty-snapshot");
  EXPECT_EQ(line.rfind(std::string("teaparty-snapshot ") + TEAPARTY_VERSION_FOR_TESTS, 0), 0u) << line;
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}
