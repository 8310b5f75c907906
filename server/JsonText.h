#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Server {

// Parses JSON that arrives inside request fields. Nesting deeper than `maxDepth` is refused before the
// parser sees it, so a hostile text cannot exhaust the stack or the memory of the recursive parts.
class JsonText {
 public:
  static std::optional<nlohmann::json> Parse(std::string_view text, int maxDepth);
  // The deepest nesting of arrays and objects, counting outside strings; -1 for an unterminated string.
  static int Depth(std::string_view text);
};

}  // namespace Server
