// binary_decimal.cpp - exact conversions between binary floating point and decimal text (see
// binary_decimal.h). Every value involved is an integer times a power of 2 or of 10, so each
// question is answered exactly with unsigned big integers: the decimal digits of a binary value
// are those of M x 2^e or M x 5^-e, and a decimal text is placed between two binary values by
// comparing it with the midpoint between them, both scaled to integers.
#include "base/binary_decimal.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// An unsigned integer in 32-bit limbs, least significant first, with no zero limb on top.
class Big {
 public:
  explicit Big(uint64_t v = 0) {
    while (v) {
      limbs_.push_back(static_cast<uint32_t>(v));
      v >>= 32;
    }
  }

  bool is_zero() const { return limbs_.empty(); }

  void mul_small(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t p = uint64_t(limb) * m + carry;
      limb = static_cast<uint32_t>(p);
      carry = p >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    if (m == 0) limbs_.clear();
  }

  void add_small(uint32_t a) {
    uint64_t carry = a;
    for (size_t i = 0; carry && i < limbs_.size(); ++i) {
      const uint64_t s = uint64_t(limbs_[i]) + carry;
      limbs_[i] = static_cast<uint32_t>(s);
      carry = s >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  void mul_pow5(int k) {
    for (; k >= 13; k -= 13) mul_small(1220703125u);  // 5^13, the largest power in a limb
    static const uint32_t small[13] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125,
                                       9765625, 48828125, 244140625};
    if (k > 0) mul_small(small[k]);
  }

  void shift_left(int bits) {
    if (is_zero() || bits <= 0) return;
    const int whole = bits / 32, part = bits % 32;
    if (part) {
      uint32_t carry = 0;
      for (uint32_t& limb : limbs_) {
        const uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<size_t>(whole), 0u);
  }

  void mul_pow10(int k) {
    mul_pow5(k);
    shift_left(k);
  }

  // -1, 0 or 1 as *this is less than, equal to or greater than o.
  int compare(const Big& o) const {
    if (limbs_.size() != o.limbs_.size()) return limbs_.size() < o.limbs_.size() ? -1 : 1;
    for (size_t i = limbs_.size(); i-- > 0;)
      if (limbs_[i] != o.limbs_[i]) return limbs_[i] < o.limbs_[i] ? -1 : 1;
    return 0;
  }

  // The decimal digits, most significant first ("0" for zero).
  std::string digits() const {
    if (is_zero()) return "0";
    std::vector<uint32_t> n = limbs_;
    std::string out;  // least significant first, nine digits at a time
    while (!n.empty()) {
      uint64_t rem = 0;
      for (size_t i = n.size(); i-- > 0;) {
        const uint64_t cur = (rem << 32) | n[i];
        n[i] = static_cast<uint32_t>(cur / 1000000000u);
        rem = cur % 1000000000u;
      }
      while (!n.empty() && n.back() == 0) n.pop_back();
      for (int d = 0; d < 9; ++d, rem /= 10) out.push_back(static_cast<char>('0' + rem % 10));
    }
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    return std::string(out.rbegin(), out.rend());
  }

 private:
  std::vector<uint32_t> limbs_;
};

// What binary32 and binary64 are made of.
template <class T>
struct Format;
template <>
struct Format<float> {
  using Bits = uint32_t;
  static constexpr int kMantissaBits = 23;  // stored, without the leading 1
  static constexpr int kExponentBias = 127;
  static constexpr int kMaxDigits = 120;  // beyond any midpoint's significant digits
};
template <>
struct Format<double> {
  using Bits = uint64_t;
  static constexpr int kMantissaBits = 52;
  static constexpr int kExponentBias = 1023;
  static constexpr int kMaxDigits = 800;
};

// A finite non-negative value of T as M x 2^e, M an integer.
template <class T>
void decompose(T v, uint64_t* m, int* e) {
  using F = Format<T>;
  typename F::Bits bits;
  std::memcpy(&bits, &v, sizeof bits);
  const uint64_t fraction = bits & ((typename F::Bits(1) << F::kMantissaBits) - 1);
  const int biased = static_cast<int>((bits >> F::kMantissaBits) & ((1u << (sizeof(T) * 8 - 1 - F::kMantissaBits)) - 1));
  if (biased == 0) {  // zero or subnormal
    *m = fraction;
    *e = 1 - F::kExponentBias - F::kMantissaBits;
  } else {
    *m = fraction | (uint64_t(1) << F::kMantissaBits);
    *e = biased - F::kExponentBias - F::kMantissaBits;
  }
}

// A decimal text as D x 10^E, D's digits the text's significant ones; sticky when digits past
// the kept ones were not all 0 (the value then lies just above D x 10^E).
struct Decimal {
  bool negative = false;
  Big d;
  long exponent = 0;
  long digits = 0;  // how many digits D has
  bool sticky = false;
};

Decimal read_digits(const std::string& text, int max_digits) {
  Decimal out;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
  long point_shift = 0;  // digits kept after the point make E smaller; digits dropped before it, larger
  bool after_point = false;
  uint32_t chunk = 0;
  int in_chunk = 0;
  auto flush = [&] {
    static const uint32_t tens[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    out.d.mul_small(tens[in_chunk]);
    out.d.add_small(chunk);
    chunk = 0;
    in_chunk = 0;
  };
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      after_point = true;
      continue;
    }
    if (out.digits == 0 && c == '0') {  // a leading zero: only its place counts
      if (after_point) --point_shift;
      continue;
    }
    if (out.digits < max_digits) {
      chunk = chunk * 10 + static_cast<uint32_t>(c - '0');
      if (++in_chunk == 9) flush();
      ++out.digits;
      if (after_point) --point_shift;
    } else {
      if (c != '0') out.sticky = true;
      if (!after_point) ++point_shift;
    }
  }
  if (in_chunk) flush();
  long exponent = 0;
  bool negative_exponent = false;
  if (i < text.size()) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    for (; i < text.size(); ++i)
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');  // far past any range
  }
  out.exponent = (negative_exponent ? -exponent : exponent) + point_shift;
  return out;
}

// The sign of D x 10^E - K x 2^f (D x 10^E just above its value when sticky).
int compare_with(const Decimal& x, uint64_t k, int f) {
  Big left = x.d, right(k);
  if (x.exponent >= 0)
    left.mul_pow10(static_cast<int>(x.exponent));
  else
    right.mul_pow10(static_cast<int>(-x.exponent));
  if (f >= 0)
    right.shift_left(f);
  else
    left.shift_left(-f);
  const int c = left.compare(right);
  return c == 0 && x.sticky ? 1 : c;
}

template <class T>
T from_bits(typename Format<T>::Bits bits) {
  T v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

template <class T>
typename Format<T>::Bits bits_of(T v) {
  typename Format<T>::Bits bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The midpoint between the finite non-negative values with bit patterns a and a + 1, as
// K x 2^f (the pattern after the largest finite one stands for 2^(emax + 1), as if finite).
template <class T>
void midpoint_above(typename Format<T>::Bits a, uint64_t* k, int* f) {
  using F = Format<T>;
  uint64_t m0, m1;
  int e0, e1;
  decompose(from_bits<T>(a), &m0, &e0);
  const typename F::Bits b = a + 1;
  const typename F::Bits inf_bits = bits_of(std::numeric_limits<T>::infinity());
  if (b == inf_bits) {
    m1 = uint64_t(1) << (F::kMantissaBits + 1);
    e1 = e0;
  } else {
    decompose(from_bits<T>(b), &m1, &e1);
  }
  const int low = e0 < e1 ? e0 : e1;
  *k = (m0 << (e0 - low)) + (m1 << (e1 - low));
  *f = low - 1;
}

template <class T>
T nearest(const std::string& text) {
  using F = Format<T>;
  using Bits = typename F::Bits;
  const Decimal x = read_digits(text, F::kMaxDigits);
  const T sign = x.negative ? T(-1) : T(1);
  if (x.d.is_zero()) return sign * T(0);
  // The scientific exponent tells the far-off cases apart at once.
  const long order = x.digits - 1 + x.exponent;
  const int max_order = std::numeric_limits<T>::max_exponent10 + 1;
  const int min_order = std::numeric_limits<T>::min_exponent10 - std::numeric_limits<T>::digits10 - 3;
  if (order > max_order) return sign * std::numeric_limits<T>::infinity();
  if (order < min_order) return sign * T(0);
  // A first guess from the leading digits, then exact steps to the nearest value.
  const std::string lead = x.d.digits().substr(0, 19);
  long double guess = std::strtold(lead.c_str(), nullptr);
  guess *= std::pow(10.0L, static_cast<long double>(order - static_cast<long>(lead.size()) + 1));
  const Bits inf_bits = bits_of(std::numeric_limits<T>::infinity());
  Bits c;
  if (!(guess < static_cast<long double>(std::numeric_limits<T>::max())))
    c = inf_bits - 1;
  else
    c = bits_of(static_cast<T>(guess));
  for (;;) {
    uint64_t k;
    int f;
    midpoint_above<T>(c, &k, &f);
    const int up = compare_with(x, k, f);
    if (up > 0 || (up == 0 && (c & 1))) {
      if (++c == inf_bits) return sign * std::numeric_limits<T>::infinity();
      continue;
    }
    if (c > 0) {
      midpoint_above<T>(c - 1, &k, &f);
      const int down = compare_with(x, k, f);
      if (down < 0 || (down == 0 && (c & 1))) {
        --c;
        continue;
      }
    }
    return sign * from_bits<T>(c);
  }
}

// The digits of |v| rounded to n significant ones (ties to the even digit), and the exponent
// of the first: |v| is about 0.d1d2... x 10^(exponent + 1).
std::string rounded_digits(double v, int n, int* exponent) {
  uint64_t m;
  int e;
  decompose(std::fabs(v), &m, &e);
  Big exact(m);
  int places = 0;  // |v| = digits x 10^places
  if (e >= 0) {
    exact.shift_left(e);
  } else {
    exact.mul_pow5(-e);
    places = e;
  }
  std::string digits = exact.digits();
  *exponent = static_cast<int>(digits.size()) - 1 + places;
  if (static_cast<int>(digits.size()) <= n) return digits + std::string(n - digits.size(), '0');
  const std::string rest = digits.substr(static_cast<size_t>(n));
  digits.resize(static_cast<size_t>(n));
  bool up = rest[0] > '5';
  if (rest[0] == '5') {
    up = rest.find_first_not_of('0', 1) != std::string::npos || ((digits.back() - '0') & 1);
  }
  if (up) {
    int i = n - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++*exponent;
    } else {
      ++digits[static_cast<size_t>(i)];
    }
  }
  return digits;
}

// A fraction's trailing zeros and then a bare point go.
void drop_trailing_zeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
}

}  // namespace

float nearest_float(const std::string& text) { return nearest<float>(text); }

double nearest_double(const std::string& text) { return nearest<double>(text); }

std::string general_text(double v, int precision) {
  const std::string sign = std::signbit(v) ? "-" : "";
  if (std::isnan(v)) return sign + "nan";
  if (std::isinf(v)) return sign + "inf";
  if (v == 0) return sign + "0";
  const int p = precision > 0 ? precision : 1;
  int x = 0;
  const std::string d = rounded_digits(v, p, &x);
  std::string s;
  if (x >= -4 && x < p) {
    if (x >= 0)
      s = d.substr(0, static_cast<size_t>(x) + 1) + "." + d.substr(static_cast<size_t>(x) + 1);
    else
      s = "0." + std::string(static_cast<size_t>(-x - 1), '0') + d;
    drop_trailing_zeros(s);
    return sign + s;
  }
  s = d.substr(0, 1) + "." + d.substr(1);
  drop_trailing_zeros(s);
  const int magnitude = x < 0 ? -x : x;
  return sign + s + (x < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}
