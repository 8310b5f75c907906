/*
 * A small value type for colours with arithmetic, blending, brightness and conversions. The
 * operators treat alpha like the other channels and none of them clamps, so intermediate results
 * may leave [0, 1] in either direction. Lerp limits only its blend factor; channels are limited
 * just in HSVToRGB, when hdr is false.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/math/ComponentIndex.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace Engine {

// Linear RGBA colour with float channels, nominally in [0, 1] (HDR values above 1 are allowed).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default colour is fully transparent, whereas the constructor taking three channels gives
  // alpha 1. Color() therefore equals Clear(), not Black().
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Explicit in both directions, so a vector never turns into a colour unnoticed. The components
  // map in order, x to r through w to a, and keep their values.
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // A warm yellow (255, 235, 4) rather than pure (1, 1, 0).
  static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color Grey() { return Gray(); }

  // Throws std::out_of_range for an index outside 0..3.
  constexpr float& operator[](int i) { return ComponentIndex::At(i, "Color index out of range", r, g, b, a); }
  constexpr float operator[](int i) const {
    return ComponentIndex::At(i, "Color index out of range", r, g, b, a);
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Perceived brightness.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out, so a result above 1 means that a colour channel is in the HDR range: (2,
  // 0.5, 0) gives 2.
  constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  bool IsFinite() const {
    return std::isfinite(r) && std::isfinite(g) && std::isfinite(b) && std::isfinite(a);
  }

  // A t outside 0..1 extrapolates: from 0.2 to 0.6, t = 1.5 gives 0.2 + 0.4 * 1.5 = 0.8. Alpha is
  // blended separately and does not weight the other channels.
  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }

  // Hue, saturation and value, each in [0, 1].
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  // Opaque colour from hue (wrapped into [0, 1)), saturation and value; hdr = false clamps to [0, 1].
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);

  constexpr Color& operator+=(const Color& o) {
    r += o.r;
    g += o.g;
    b += o.b;
    a += o.a;
    return *this;
  }
  constexpr Color& operator-=(const Color& o) {
    r -= o.r;
    g -= o.g;
    b -= o.b;
    a -= o.a;
    return *this;
  }
  // Alpha is scaled too: Red() times 0.5 is (0.5, 0, 0, 0.5). Use WithAlpha afterwards to dim a
  // colour without making it more transparent.
  constexpr Color& operator*=(float f) {
    r *= f;
    g *= f;
    b *= f;
    a *= f;
    return *this;
  }

  std::string ToString() const;
};

constexpr Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
// Subtracting one opaque colour from another leaves alpha 0.
constexpr Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Works channel by channel, as a tint does: White() leaves the other colour unchanged, and two
// alphas of 0.5 give 0.25.
constexpr Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& x, float f) {
  return {x.r * f, x.g * f, x.b * f, x.a * f};
}
constexpr Color operator*(float f, const Color& x) {
  return {x.r * f, x.g * f, x.b * f, x.a * f};
}
// A zero divisor gives infinities, or NaN for channels that are 0, which IsFinite can detect.
constexpr Color operator/(const Color& x, float f) {
  return {x.r / f, x.g / f, x.b / f, x.a / f};
}

// Approximate, like Vector4 ==.
constexpr bool operator==(const Color& x, const Color& y) {
  float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  // The limit applies to the squared distance, so colours match when they lie less than about 1e-5
  // apart. Two neighbouring 8-bit levels, about 0.004 apart, still differ. A NaN channel makes the
  // comparison false, even of a colour with itself.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) {
  return !(x == y);
}

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace Engine
