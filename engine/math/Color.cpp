/*
 * Converts colours between RGB and hue, saturation and value, and formats them as text. Both
 * conversions divide the hue circle into six sectors. Alpha does not survive a round trip:
 * RGBToHSV ignores it and HSVToRGB returns 1.
 */
#include "engine/math/Color.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  float max = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
  float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue, and dividing by delta would be 0/0. The negated test also catches a NaN
  // delta.
  if (!(delta > 0.0f)) {
    h = 0.0f;
    return;
  }
  float hue;
  // Hue is counted in sixths from the largest channel: red 0, green 2, blue 4. (1, 0, 0.5) gives
  // -0.5, then about -0.083 after the division, and wraps to 0.917.
  if (max == rgb.r) {
    hue = (rgb.g - rgb.b) / delta;
  } else if (max == rgb.g) {
    hue = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    hue = 4.0f + (rgb.r - rgb.g) / delta;
  }
  hue /= 6.0f;
  if (hue < 0.0f) hue += 1.0f;
  h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color out{v, v, v, 1.0f};
  if (s != 0.0f && std::isfinite(h)) {
    // Subtracting the floor wraps the hue: 1.25 and -0.75 both become 0.25, so h6 is 1.5, the
    // sector 1 and f 0.5. An infinite or NaN hue never gets here and yields grey.
    float h6 = (h - std::floor(h)) * 6.0f;
    int sector = static_cast<int>(h6);
    if (sector > 5) sector = 5;  // h just below 1 can round up to 6
    float f = h6 - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
      case 0:
        out = {v, t, p, 1.0f};
        break;
      case 1:
        out = {q, v, p, 1.0f};
        break;
      case 2:
        out = {p, v, t, 1.0f};
        break;
      case 3:
        out = {p, q, v, 1.0f};
        break;
      case 4:
        out = {t, p, v, 1.0f};
        break;
      default:
        out = {v, p, q, 1.0f};
        break;
    }
  }
  if (!hdr) {
    out.r = Mathf::Clamp01(out.r);
    out.g = Mathf::Clamp01(out.g);
    out.b = Mathf::Clamp01(out.b);
  }
  return out;
}

std::string Color::ToString() const {
  return detail::FormatComponents({r, g, b, a}, 3, "RGBA");
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << detail::FormatComponents({c.r, c.g, c.b, c.a}, 5, "RGBA");
}

}  // namespace Engine
