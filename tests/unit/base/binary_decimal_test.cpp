// binary_decimal_test.cpp - base's own reader and writer of floating-point numbers give, byte for
// byte, what the C++ library's std::from_chars and std::to_chars give where they exist (here):
// over a deterministic sample of a few million float bit patterns and of doubles, with the
// texts that are hardest to read (exact midpoints between two floats, and a hair either side of
// them) and to write (ties, carries, the ends of the ranges).
// BINARY_DECIMAL_SWEEP=all walks every one of the 2^32 float patterns instead (hours: for a
// run by hand, not for the suite).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "base/binary_decimal.h"
#include "base/decimal.h"
#include "tests/helpers/decimal_cases.h"
#include "tests/helpers/float_bits.h"

namespace {

// The library's answer, as base read numbers before it had a reader of its own: from_chars,
// with a text out of range infinite when it is at least 1 and 0 otherwise.
template <class T>
T library_read(const std::string& text) {
  const char* first = text.data();
  const char* const last = first + text.size();
  const bool negative = *first == '-';
  if (*first == '-' || *first == '+') ++first;
  T v = 0;
  const std::from_chars_result r = std::from_chars(first, last, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range either way: too large or too small; which one, the exponent says.
    long double approx = std::strtold(text.c_str(), nullptr);
    v = std::fabs(approx) >= 1 ? std::numeric_limits<T>::infinity() : T(0);
  } else {
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == last) << "the library cannot read " << text;
  }
  return negative ? -v : v;
}

std::string library_text(double v, int precision) {
  char buf[1100];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision).ptr);
}

std::string library_text(long double v, int precision) {
  char buf[1200];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision).ptr);
}

// The texts around a float that test a reader hardest: the float's own texts at every
// precision, the exact midpoints to its neighbours (ties: the even one wins), and those
// midpoints with a digit more or a last digit less (just past or short of a tie).
std::vector<std::string> hard_texts(float v) {
  std::vector<std::string> texts;
  for (int p = 1; p <= 9; ++p) texts.push_back(library_text(static_cast<double>(v), p));
  for (float next : {std::nextafter(v, std::numeric_limits<float>::infinity()),
                     std::nextafter(v, -std::numeric_limits<float>::infinity())}) {
    if (!std::isfinite(next)) continue;
    // A midpoint of two floats is a double (one bit more), written out exactly.
    const double mid = (static_cast<double>(v) + static_cast<double>(next)) / 2;
    std::string exact = library_text(mid, 120);
    texts.push_back(exact);
    const size_t e = exact.find('e');
    const std::string mantissa = exact.substr(0, e), exponent = e == std::string::npos ? "" : exact.substr(e);
    texts.push_back(mantissa + (mantissa.find('.') == std::string::npos ? ".000001" : "000001") + exponent);
    std::string less = mantissa;
    for (size_t i = less.size(); i-- > 0;) {  // the last digit one less (borrowing)
      if (less[i] == '.' || less[i] == '-') continue;
      if (less[i] > '0') {
        --less[i];
        break;
      }
      less[i] = '9';
    }
    texts.push_back(less + exponent);
  }
  return texts;
}

// Every pattern the sample takes: each exponent's ends and middles, then a fixed stream of
// patterns from a linear congruential generator; or every pattern of all.
template <class F>
void for_sampled_floats(long count, F check) {
  if (const char* all = std::getenv("BINARY_DECIMAL_SWEEP"); all && std::string(all) == "all") {
    for (uint64_t b = 0; b < (uint64_t(1) << 32); ++b)
      if (std::isfinite(float_of(static_cast<uint32_t>(b)))) check(float_of(static_cast<uint32_t>(b)));
    return;
  }
  for (uint32_t exponent = 0; exponent < 255; ++exponent)
    for (uint32_t fraction : {0u, 1u, 2u, 0x400000u, 0x7ffffeu, 0x7fffffu})
      for (uint32_t sign : {0u, 0x80000000u}) check(float_of(sign | exponent << 23 | fraction));
  uint32_t state = 2463534242u;
  for (long i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const float v = float_of(state);
    if (std::isfinite(v)) check(v);
  }
}

}  // namespace

// Read to a float, every hard text gives the library's float, bit for bit.
TEST(BinaryDecimal, FloatsReadAsTheLibraryReadsThem) {
  long failures = 0;
  for_sampled_floats(1000000, [&](float v) {
    for (const std::string& text : hard_texts(v)) {
      const float mine = nearest_float(text), theirs = library_read<float>(text);
      if (bits_of(mine) != bits_of(theirs) && ++failures <= 10)
        ADD_FAILURE() << text << ": " << std::hex << bits_of(mine) << ", the library " << bits_of(theirs);
    }
  });
  EXPECT_EQ(failures, 0);
}

// Written with any precision, a float (as a double) and any double give the library's text.
TEST(BinaryDecimal, NumbersWrittenAsTheLibraryWritesThem) {
  long failures = 0;
  auto check = [&](double v, int precision) {
    const std::string mine = general_text(v, precision), theirs = library_text(v, precision);
    if (mine != theirs && ++failures <= 10)
      ADD_FAILURE() << std::hexfloat << v << " at " << precision << ": " << mine << ", the library " << theirs;
  };
  for_sampled_floats(1000000, [&](float v) {
    for (int p = 1; p <= 10; ++p) check(v, p);
  });
  uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 300000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const double v = double_of(state);
    for (int p : {1, 2, 6, 15, 16, 17, 25}) check(v, p);
  }
  // Ties go to the even digit, carries reach the exponent, and the ends of the range.
  const double ties[] = {0.5, 1.5, 2.5, 0.125, 0.375, 9.5, 99.5, 999.5, 0.0009765625, 1e21, 1e22, 123456789012345678.0,
                         5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.0001, 0.00001, 99999.95, 0.0,
                         -0.0, -2.5, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  for (double v : ties)
    for (int p : {0, 1, 2, 3, 4, 5, 6, 17, 30, 800}) check(v, p);
  EXPECT_EQ(failures, 0);
}

// Read to a double, a double's own texts and the exact midpoints beside it (and a hair either
// side) give the library's double.
TEST(BinaryDecimal, DoublesReadAsTheLibraryReadsThem) {
  long failures = 0;
  auto check = [&](const std::string& text) {
    const double mine = nearest_double(text), theirs = library_read<double>(text);
    if (bits_of(mine) != bits_of(theirs) && ++failures <= 10)
      ADD_FAILURE() << text << ": " << std::hexfloat << mine << ", the library " << theirs;
  };
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const double v = double_of(state);
    if (!std::isfinite(v)) continue;
    check(library_text(v, 17));
    check(library_text(v, 9));
    const double next = std::nextafter(v, std::numeric_limits<double>::infinity());
    if (!std::isfinite(next)) continue;
    // A long double holds the midpoint of two doubles exactly; written out in full.
    const long double mid = (static_cast<long double>(v) + static_cast<long double>(next)) / 2;
    const std::string exact = library_text(mid, 800);
    check(exact);
    const size_t e = exact.find('e');
    const std::string mantissa = exact.substr(0, e), exponent = e == std::string::npos ? "" : exact.substr(e);
    check(mantissa + (mantissa.find('.') == std::string::npos ? ".0001" : "0001") + exponent);
  }
  for (const char* text : {"1e400", "-1e-400", "4.9406564584124654e-324", "2.4703282292062327e-324",
                           "2.4703282292062328e-324", "1.7976931348623158e308", "1.7976931348623159e308",
                           "0.000000000000000000000000000000000000000000000000001", "123456789012345678901234567890"})
    check(text);
  EXPECT_EQ(failures, 0);
}

// The texts of the number grammar's table, and numbers so long or so far out that only some of
// their digits can be kept, read as the library reads them.
TEST(BinaryDecimal, LongAndFarOffTextsReadAsTheLibraryReadsThem) {
  std::vector<std::string> texts;
  for (const DecimalCase& c : kDecimalCases)
    if (c.ok) texts.push_back(c.text);
  // Halfway between 1 and the next float, with a thousand zeros and then a 1 (just above) or
  // nothing (the tie, to the even 1).
  texts.push_back("1.00000005960464477539062500" + std::string(1000, '0') + "1");
  texts.push_back("1.00000005960464477539062500" + std::string(1000, '0'));
  texts.push_back(std::string(500, '9') + "e-500");
  texts.push_back("0." + std::string(400, '0') + "1e400");
  texts.push_back("1e99999999999");
  texts.push_back("-1e-99999999999");
  texts.push_back("0e99999");
  texts.push_back("000000000000000000000000000000123.4500000000000000000000000000");
  for (const std::string& t : texts) {
    EXPECT_EQ(bits_of(nearest_float(t)), bits_of(library_read<float>(t))) << t;
    EXPECT_EQ(bits_of(nearest_double(t)), bits_of(library_read<double>(t))) << t;
  }
}

// decimal_text and exact_text (the shortest text that reads back) are what they were with the
// library's reader and writer: the same rule for whole digits, the same search, the same texts.
TEST(BinaryDecimal, DecimalAndShortestTextsAsWithTheLibrary) {
  auto library_decimal_text = [](double v, int digits) {
    const double magnitude = std::fabs(v);
    const int whole_digits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
    if (whole_digits > digits && whole_digits <= 17) digits = whole_digits;
    return library_text(v, digits);
  };
  auto library_exact = [&](float v) {
    int digits = 1;
    for (; digits < 9; ++digits)
      if (bits_of(library_read<float>(library_decimal_text(v, digits))) == bits_of(v)) break;
    return library_decimal_text(v, digits);
  };
  long failures = 0;
  for_sampled_floats(1000000, [&](float v) {
    const std::string mine = exact_text(v), theirs = library_exact(v);
    if (mine != theirs && ++failures <= 10) ADD_FAILURE() << std::hexfloat << v << ": " << mine << ", the library " << theirs;
  });
  uint64_t state = 0x2545F4914F6CDD1Dull;
  for (int i = 0; i < 100000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    // Doubles of every size a turn's axis and angle take, and beyond.
    const double v = double_of(state) ;
    if (!std::isfinite(v)) continue;
    for (int digits = 1; digits <= 17; ++digits) {
      const std::string mine = decimal_text(v, digits), theirs = library_decimal_text(v, digits);
      if (mine != theirs && ++failures <= 10)
        ADD_FAILURE() << std::hexfloat << v << " at " << digits << ": " << mine << ", the library " << theirs;
    }
  }
  EXPECT_EQ(failures, 0);
}
