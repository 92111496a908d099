// decimal_test.cpp - the one decimal grammar, read and written: what a number may look like
// (no blanks, hex, nan or inf), whole numbers in it, and the shortest text that gives a float
// back bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/decimal.h"
#include "tests/helpers/decimal_cases.h"
#include "tests/helpers/float_bits.h"

// One number syntax for every option, with no blanks around a number; hex, nan and inf are not
// numbers anywhere.
TEST(Decimal, DecimalOnly) {
  const DecimalCase options_only[] = {{" 1", false, 0}, {"1 ", false, 0}};
  auto check = [](const DecimalCase& c) {
    double v = -99;
    EXPECT_EQ(parse_decimal(c.text, v), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  };
  for (const DecimalCase& c : kDecimalCases) check(c);
  for (const DecimalCase& c : options_only) check(c);
  long whole = 0;
  EXPECT_TRUE(parse_whole_number("400", whole));
  EXPECT_EQ(whole, 400);
  EXPECT_FALSE(parse_whole_number("0x100", whole));
  EXPECT_FALSE(parse_whole_number("400.5", whole));
}

// exact_text writes the shortest text that reads back to the same float, without exponents
// for whole numbers a person would write out.
TEST(Decimal, ExactTextReadsBackBitForBit) {
  EXPECT_EQ(exact_text(0.7f), "0.7");
  EXPECT_EQ(exact_text(20.0f), "20");
  EXPECT_EQ(exact_text(-5.0f), "-5");
  EXPECT_EQ(exact_text(0.004f), "0.004");
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const float v = float_of(seed);
    if (!std::isfinite(v)) continue;
    float back = 0;
    ASSERT_TRUE(parse_decimal(exact_text(v), back)) << exact_text(v);
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << exact_text(v);
  }
}

// Read to a float, a text is rounded once: through a double first, "7.038531e-26" (the exact
// text of 7.0385306e-26) would land halfway between two floats and round to the other; far too
// small is 0 with its sign and far too large infinite, as for a double. The grammar is the
// double's.
TEST(Decimal, ReadStraightToFloat) {
  // text | float bits
  const struct {
    const char* text;
    uint32_t bits;
  } cases[] = {{"7.038531e-26", 0x15ae43fd}, {"-7.038531e-26", 0x95ae43fd}, {"+7.038531e-26", 0x15ae43fd},
               {"1.00000005960464477539062501", 0x3f800001}, {"1e-50", 0}, {"-1e-50", 0x80000000},
               {"0.00001e-45", 0}, {"1e39", 0x7f800000}, {"0.0001e43", 0x7f800000}, {"-12345678901234567890e30", 0xff800000},
               {"100000e-5", 0x3f800000}, {"0e99999", 0}, {".5", 0x3f000000}, {"3.", 0x40400000}};
  for (const auto& c : cases) {
    float v = -99;
    ASSERT_TRUE(parse_decimal(c.text, v)) << c.text;
    EXPECT_EQ(bits_of(v), c.bits) << c.text << " read as " << v;
  }
  double big = 0, small = -1;
  EXPECT_TRUE(parse_decimal("1e400", big) && parse_decimal("-1e-400", small));
  EXPECT_EQ(big, HUGE_VAL);
  EXPECT_TRUE(small == 0 && std::signbit(small)) << small;
  for (const DecimalCase& c : kDecimalCases) {
    float v = -99;
    EXPECT_EQ(parse_decimal(c.text, v), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(v, static_cast<float>(c.value)) << c.text;
    }
  }
}
