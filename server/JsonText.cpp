/*
 * Measures bracket nesting in one linear scan, then parses only text within the limit. The scan
 * does not check the grammar; mismatched brackets are left to the parser.
 */
#include "server/JsonText.h"

#include <algorithm>

namespace Server {

int JsonText::Depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return inString ? -1 : deepest;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, int maxDepth) {
  const int depth = Depth(text);
  if (depth < 0 || depth > maxDepth) return std::nullopt;
  // With exceptions off, a syntax error comes back as a discarded value.
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace Server
