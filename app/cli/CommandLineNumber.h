#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace App {

// A number given on the command line: the whole text and nothing else (no spaces, no leading '+',
// no sign for an unsigned type); empty when it is not one or does not fit T.
template <class T>
std::optional<T> ParseCommandLineNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace App
