#include "engine/math/MathFormat.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace Engine::detail {

// printf's fixed notation, with the process locale's decimal point turned back into '.'. Streams would
// do it with an imbued classic locale, but they bring the whole locale machinery into the web download.
std::string FormatFloat(float value, int decimals) {
  const int precision = std::clamp(decimals, 0, 40);
  char text[96];
  int length = std::snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(value));
  if (length < 0) return std::string();
  std::string out(text, static_cast<size_t>(std::min<int>(length, static_cast<int>(sizeof text) - 1)));
  if (length >= static_cast<int>(sizeof text)) {  // a huge value: format again at its full length
    out.assign(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%.*f", precision, static_cast<double>(value));
    out.pop_back();
  }
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && std::strcmp(point, ".") != 0 && *point != '\0') {
    const size_t at = out.find(point);
    if (at != std::string::npos) out.replace(at, std::strlen(point), ".");
  }
  return out;
}

std::string FormatComponents(std::initializer_list<float> values, int decimals, const char* prefix) {
  std::string out = prefix;
  out += '(';
  bool first = true;
  for (float v : values) {
    if (!first) out += ", ";
    out += FormatFloat(v, decimals);
    first = false;
  }
  out += ')';
  return out;
}

}  // namespace Engine::detail
