// decimal_test.cpp - the one decimal grammar, read and written: what a number may look like
// (no blanks, hex, nan or inf), whole numbers in it, and the shortest text that gives a float
// back bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/decimal.h"
#include "tests/decimal_cases.h"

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
    float v;
    unsigned bits = seed;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    double back = 0;
    ASSERT_TRUE(parse_decimal(exact_text(v), back)) << exact_text(v);
    float f = static_cast<float>(back);
    EXPECT_EQ(std::memcmp(&f, &v, sizeof v), 0) << exact_text(v);
  }
}
