// float_bits.h - a float's or a double's bit pattern and back, for tests that compare numbers
// bit for bit (the sign of a zero, one unit in the last place) or walk the patterns themselves.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t bits_of(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
inline uint64_t bits_of(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
inline float float_of(uint32_t b) {
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
inline double double_of(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
