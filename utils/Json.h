#pragma once

#include <optional>
#include <string_view>

#include "utils/JsonValue.h"

namespace ZelkoUtils {

// Reads JSON text into plain values, leniently: one value is read from the start of the text and
// anything after it is ignored; a number without a "." is a 64-bit integer (an exponent is allowed
// when the result is whole), one with a "." a double, and a number that does not parse reads 0; an
// unterminated string ends with the text. Stricter than lenient where hostile text could hurt:
// nesting deeper than MaxDepth, or a \u escape without four hexadecimal digits, makes the whole
// result null rather than exhausting the stack or guessing.
class Json {
 public:
  static constexpr int MaxDepth = 64;

  // Null (JsonValue::IsNull) for no text, an unreadable value, or an unclosed object or list.
  static JsonValue Deserialize(std::optional<std::string_view> json);
};

}  // namespace ZelkoUtils
