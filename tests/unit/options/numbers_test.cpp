// numbers_test.cpp - numbers in option values and scene files are read straight to the nearest
// float: a decimal text is rounded once, never to a double first and then again to a float, so
// what the writer puts down for a float reads back to that float, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "options/numbers.h"
#include "options/scene_options.h"
#include "tests/helpers/float_bits.h"

// Texts where rounding to a double first lands exactly between two floats (or on the float
// the writer did not mean), so that the second rounding goes the wrong way. The expected bits
// are the correctly rounded binary32 of each decimal, worked out in exact rational arithmetic.
TEST(Numbers, ReadOnceToTheNearestFloat) {
  // text | float bits
  const struct {
    const char* text;
    uint32_t bits;
  } cases[] = {
      {"7.038531e-26", 0x15ae43fd},  // what the writer puts down for 7.0385306e-26
      {"-7.038531e-26", 0x95ae43fd},
      {"7.03853069e-26", 0x15ae43fd},
      {"7.0385313e-26", 0x15ae43fe},
      // Just above and just below halfway between 1 and the next float.
      {"1.00000005960464477539062501", 0x3f800001},
      {"1.00000005960464477539062499", 0x3f800000},
      // Just above half the smallest subnormal: the smallest subnormal, not zero.
      {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625"
       "001e-46",
       0x00000001},
      {"1.4e-45", 0x00000001},
      {"1e-50", 0x00000000},
      {"-1e-50", 0x80000000},
      // Just below halfway between the largest float and 2^128: the largest float.
      {"340282356779733661637539395458142568447.9", 0x7f7fffff},
      {"3.4028235e38", 0x7f7fffff},
      {"0.1", 0x3dcccccd},
      {"-0", 0x80000000},
  };
  for (const auto& c : cases) {
    std::vector<float> list;
    std::string error;
    ASSERT_TRUE(parse_float_list(c.text, 1, "one number", list, error)) << c.text << ": " << error;
    EXPECT_EQ(bits_of(list[0]), c.bits) << c.text << " read as " << exact_text(list[0]);
    // A pad's value ("Tree X") and a spinner's ("Time") are read the same way.
    for (const char* name : {"tree-x", "time"}) {
      const SceneOption& o = scene_options()[find_scene_option(scene_options(), name)];
      const float v = float_of(c.bits);
      if (o.kind == SceneOptionKind::SPINNER && !(v >= o.low && v <= o.high)) continue;  // refused, as it should be
      std::vector<float> value;
      ASSERT_TRUE(parse_scene_value(o, c.text, value, error)) << name << " " << c.text << ": " << error;
      EXPECT_EQ(bits_of(value[0]), c.bits) << name << " " << c.text;
    }
  }
  // Halfway between the largest float and 2^128 rounds up, past every float.
  std::vector<float> list;
  std::string error;
  EXPECT_FALSE(parse_float_list("340282356779733661637539395458142568448", 1, "one number", list, error));
  EXPECT_EQ(error, "340282356779733661637539395458142568448 is too large");
}

// Every float the writer puts down reads back to itself: the bit patterns of each exponent
// range walked at a stride, with the one pair of patterns known to have failed.
TEST(Numbers, WrittenFloatsReadBackBitForBit) {
  std::vector<uint32_t> patterns = {0x15ae43fd, 0x95ae43fd, 0x00000001, 0x007fffff, 0x00800000, 0x7f7fffff, 0xff7fffff};
  // An odd stride, so that every exponent and every low bit is met.
  for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 4099) patterns.push_back(static_cast<uint32_t>(bits));
  for (uint32_t bits : patterns) {
    const float v = float_of(bits);
    if (!std::isfinite(v)) continue;
    const std::string text = exact_list({v});
    std::vector<float> back;
    std::string error;
    ASSERT_TRUE(parse_float_list(text, 1, "one number", back, error)) << text << ": " << error;
    ASSERT_EQ(bits_of(back[0]), bits) << std::hex << bits << " written as " << text;
  }
}
