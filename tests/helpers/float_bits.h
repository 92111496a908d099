// float_bits.h - a float's or a double's bit pattern and back, for tests that compare numbers
// bit for bit (the sign of a zero, one unit in the last place) or walk the patterns themselves.
#pragma once

#include <cstdint>
#include <cstring>

// The bytes of from read as a To of the same size (C++20's std::bit_cast).
template <class To, class From>
To same_bits(From from) {
  static_assert(sizeof(To) == sizeof(From), "the two types hold the same bytes");
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

inline uint32_t bits_of(float v) { return same_bits<uint32_t>(v); }
inline uint64_t bits_of(double v) { return same_bits<uint64_t>(v); }
inline float float_of(uint32_t b) { return same_bits<float>(b); }
inline double double_of(uint64_t b) { return same_bits<double>(b); }
