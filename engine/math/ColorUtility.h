#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Engine {

// Colours written as text, as rich text and data files use them.
class ColorUtility {
 public:
  ColorUtility() = delete;

  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case; alpha defaults to opaque) or one of
  // the colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver,
  // grey, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta (any case). Anything else,
  // including surrounding spaces, gives nullopt.
  static std::optional<Color> TryParseHtmlString(std::string_view text);
  // "RRGGBB" / "RRGGBBAA": upper-case hex without '#', channels clamped and rounded to 8 bits.
  static std::string ToHtmlStringRGB(const Color& color);
  static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace Engine
