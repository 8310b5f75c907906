/*
 * Builds the log messages for one part of a content file and remembers whether an error was
 * reported. An error clears the flag for good, since nothing sets it back, while a warning leaves
 * it alone, so unknown members never reject a part.
 */
#include "engine/json/JsonProblems.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"

namespace Engine {

void JsonProblems::Error(const std::string& what) {
  Debug::LogError(_where + ": " + what);
  _ok = false;
}

void JsonProblems::Warning(const std::string& what) const {
  Debug::LogWarning(_where + ": " + what);
}

void JsonProblems::WarnUnknownKeys(const nlohmann::json& object,
                                   std::initializer_list<std::string_view> known) const {
  for (const auto& [key, value] : object.items()) {
    if (IsComment(key)) continue;
    bool isKnown = false;
    for (std::string_view k : known) isKnown = isKnown || key == k;
    if (!isKnown) Warning("unknown member " + Quote(key) + " is ignored");
  }
}

std::optional<int> JsonProblems::WholeInt(const nlohmann::json& value) {
  // Unsigned values must be handled first: is_number_integer is true for them as well, and reading
  // one above the signed 64-bit range as int64_t would turn it negative and could slip past the
  // range check.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::string JsonProblems::Describe(const nlohmann::json& value) {
  std::string text = JsonUtility::Dump(value);
  // A text of 50 characters keeps its first 37, and the dots bring it to 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace Engine
