// quoted_test.cpp - input shown back in messages: printable text as it is, control and
// invisible characters escaped, bytes that are not UTF-8 escaped, and long values cut between
// two characters.
#include <gtest/gtest.h>

#include <string>

#include "base/quoted.h"

namespace {

std::string utf8(unsigned code) {
  std::string out;
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  if (code < 0x800) {
    out += static_cast<char>(0xc0 | code >> 6);
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
  }
  return out + static_cast<char>(0x80 | (code & 0x3f));
}

}  // namespace

TEST(QuotedInput, InputIsShownEscapedAndShortened) {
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

// Every character that shows nothing (Unicode's Default_Ignorable_Code_Point) or turns the text
// around it (the bidirectional controls) is named, at both ends of each of its ranges; the
// characters just beside a range pass as they are.
TEST(QuotedInput, InvisibleCharactersAreNamed) {
  // code point | as shown
  const struct {
    unsigned code;
    const char* shown;
  } cases[] = {
      {0x00ad, "\\u00ad"},  {0x034f, "\\u034f"},  {0x061c, "\\u061c"},  {0x115f, "\\u115f"},
      {0x1160, "\\u1160"},  {0x17b4, "\\u17b4"},  {0x17b5, "\\u17b5"},  {0x180b, "\\u180b"},
      {0x180e, "\\u180e"},  {0x180f, "\\u180f"},  {0x200b, "\\u200b"},  {0x200e, "\\u200e"},
      {0x2028, "\\u2028"},  {0x2029, "\\u2029"},  {0x202a, "\\u202a"},  {0x2060, "\\u2060"},
      {0x2065, "\\u2065"},  {0x2066, "\\u2066"},  {0x206f, "\\u206f"},  {0x3164, "\\u3164"},
      {0xfe00, "\\ufe00"},  {0xfe0f, "\\ufe0f"},  {0xfeff, "\\ufeff"},  {0xffa0, "\\uffa0"},
      {0xfff0, "\\ufff0"},  {0xfff8, "\\ufff8"},  {0xfff9, "\\ufff9"},  {0xfffb, "\\ufffb"},
      {0x1bca0, "\\U0001bca0"}, {0x1bca3, "\\U0001bca3"}, {0x1d173, "\\U0001d173"}, {0x1d17a, "\\U0001d17a"},
      {0xe0000, "\\U000e0000"}, {0xe0001, "\\U000e0001"}, {0xe0041, "\\U000e0041"}, {0xe007f, "\\U000e007f"},
      {0xe0100, "\\U000e0100"}, {0xe0fff, "\\U000e0fff"},
      // Beside the ranges: visible, kept.
      {0x00ac, "\xc2\xac"}, {0x061b, "\xd8\x9b"}, {0x180a, "\xe1\xa0\x8a"}, {0x2027, "\xe2\x80\xa7"},
      {0x202f, "\xe2\x80\xaf"}, {0x205f, "\xe2\x81\x9f"}, {0xfe10, "\xef\xb8\x90"},
      {0xfffc, "\xef\xbf\xbc"}, {0x1bca4, "\xf0\x9b\xb2\xa4"}, {0xe1000, "\xf3\xa1\x80\x80"},
  };
  for (const auto& c : cases) {
    const std::string text = "a" + utf8(c.code) + "b";
    EXPECT_EQ(shown(text), "a" + std::string(c.shown) + "b") << std::hex << c.code;
  }
}
