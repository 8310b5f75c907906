#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace Engine {

// 8-bit-per-channel RGBA colour.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Lossy: each channel clamped to [0, 1], scaled to 255 and rounded (NaN gives 0).
  explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  // Lossless widening, implicit as colour code mixes the two freely.
  constexpr operator Color() const { return ToColor(); }
  constexpr Color ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }

  static Color32 Lerp(const Color32& x, const Color32& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
    auto mix = [t](uint8_t p, uint8_t q) -> uint8_t {
      float v = static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t;
      return ToByteScaled(v);
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
  }

  static uint8_t ToByte(float channel) { return ToByteScaled(channel * 255.0f); }

  std::string ToString() const;

 private:
  // Channel already scaled to [0, 255]; values outside and NaN saturate without undefined conversions.
  static uint8_t ToByteScaled(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(Mathf::Round(v));
  }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
  return !(x == y);
}

std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace Engine
