#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Quenzo::FloatingPoint::detail {

// Powers of ten as the double power function gives them, and in single precision (the double rounded to
// float). The arithmetic reads them on every operation, so the common range is a table in this header;
// PowersOfTenTest holds it equal to the library's pow. The literals are the nearest doubles except 10^23,
// which lies exactly halfway between two: pow gives the upper one, the literal 1e23 the even lower one.
inline constexpr int kInlinePow10Low = -64;
inline constexpr int kInlinePow10High = 64;
inline constexpr double kInlinePow10[kInlinePow10High - kInlinePow10Low + 1] = {
    1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54,
    1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43,
    1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32,
    1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21,
    1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10,
    1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
    1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  0x1.52d02c7e14af7p+76,
    1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,
    1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,  1e44,  1e45,
    1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54,  1e55,  1e56,
    1e57,  1e58,  1e59,  1e60,  1e61,  1e62,  1e63,  1e64};

inline constexpr int kPow10fLow = -60;
inline constexpr int kPow10fHigh = 60;
inline constexpr auto kPow10f = [] {
  std::array<float, kPow10fHigh - kPow10fLow + 1> t{};
  for (int k = kPow10fLow; k <= kPow10fHigh; ++k) {
    double p = kInlinePow10[k - kInlinePow10Low];
    t[static_cast<size_t>(k - kPow10fLow)] = p > static_cast<double>(std::numeric_limits<float>::max())
                                                 ? std::numeric_limits<float>::infinity()
                                                 : static_cast<float>(p);
  }
  return t;
}();

// 10^k beyond the inline table: 0 below the double range, infinity above.
double Pow10Wide(std::int64_t k);

// 10^k as the double power function gives it; 0 below the double range, infinity above.
inline double Pow10(std::int64_t k) {
  if (k >= kInlinePow10Low && k <= kInlinePow10High) return kInlinePow10[k - kInlinePow10Low];
  return Pow10Wide(k);
}

// 10^k as the single-precision power function gives it (the double power rounded to float).
inline float Pow10f(std::int64_t k) {
  if (k < kPow10fLow) return 0.0f;
  if (k > kPow10fHigh) return std::numeric_limits<float>::infinity();
  return kPow10f[static_cast<size_t>(k - kPow10fLow)];
}

// floor(log10(x)) of a positive normal float, exact. The binary exponent e gives floor(e log10 2), which
// is the answer or one below it; a compare with the next power settles it. The compare is exact although
// most powers are rounded: no float lies strictly between a power and its nearest double, and no rounded
// power's nearest double is itself a float (checked over every float).
inline int FloorLog10(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  int e = static_cast<int>(bits >> 23) - 127;
  int n = (e * 78913) >> 18;  // floor(e log10 2) for |e| < 2^12
  return static_cast<double>(x) >= kInlinePow10[n + 1 - kInlinePow10Low] ? n + 1 : n;
}

}  // namespace Quenzo::FloatingPoint::detail
