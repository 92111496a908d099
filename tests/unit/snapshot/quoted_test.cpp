// quoted_test.cpp - input shown back in messages: printable text as it is, control and
// invisible characters escaped, bytes that are not UTF-8 escaped, and long values cut between
// two characters.
#include <gtest/gtest.h>

#include <string>

#include "base/quoted.h"

TEST(SnapshotMessages, InputIsShownEscapedAndShortened) {
  const std::string long_digits(200, '7');
  // input | as shown
  const struct {
    std::string text, shown;
  } cases[] = {
      {"teapot-x", "teapot-x"},
      {"Teekanne \xc3\xa4 \xe2\x82\xac", "Teekanne \xc3\xa4 \xe2\x82\xac"},  // UTF-8 letters stay
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"c1 \xc2\x9b" "2J", "c1 \\xc2\\x9b2J"},                  // a C1 control (CSI) in UTF-8
      {"\xef\xbb\xbftime", "\\ufefftime"},                      // a byte-order mark
      {"rtl \xe2\x80\xae" "txt", "rtl \\u202etxt"},             // a direction override
      {"bad \xff\xc3 utf8", "bad \\xff\\xc3 utf8"},             // a lone lead byte, an unknown byte
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {long_digits, std::string(SHOWN_MAX, '7') + "..."},
      // A cut never splits a character: a two-byte letter begun within the limit is kept whole.
      {std::string(SHOWN_MAX - 1, 'x') + "\xc3\xa4" + "tail", std::string(SHOWN_MAX - 1, 'x') + "\xc3\xa4..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.text), c.shown) << c.text;
    EXPECT_EQ(in_quotes(c.text), "'" + c.shown + "'") << c.text;
  }
  EXPECT_EQ(shown(long_digits, 300), long_digits);
}
