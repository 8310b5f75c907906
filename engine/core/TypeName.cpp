#include "engine/core/TypeName.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace Engine {
namespace {

// Reads "<length><identifier>" at `at`; the anonymous namespace reads as "(anonymous namespace)".
std::optional<std::string> SourceName(std::string_view text, std::size_t& at) {
  std::size_t length = 0;
  const std::size_t start = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    length = length * 10 + static_cast<std::size_t>(text[at] - '0');
    if (length > text.size()) return std::nullopt;
    ++at;
  }
  if (at == start || length == 0 || at + length > text.size()) return std::nullopt;
  std::string name(text.substr(at, length));
  at += length;
  if (name.rfind("_GLOBAL__N", 0) == 0) return std::string("(anonymous namespace)");
  return name;
}

// The names of classes the way messages show them, from the Itanium ABI's mangled form: plain and
// nested class names ("3Foo", "N4Game5EnemyE", "St6vector" prefixes read as "std"). Anything else
// (templates, local classes, functions) stays mangled: the library demangler would bring tens of
// kilobytes into the browser's download for log texts alone.
std::optional<std::string> Demangle(std::string_view text) {
  std::size_t at = 0;
  std::string name;
  auto append = [&](const std::string& part) { name += (name.empty() ? "" : "::") + part; };
  if (text.rfind("St", 0) == 0) {
    append("std");
    at = 2;
    auto part = SourceName(text, at);
    if (!part || at != text.size()) return std::nullopt;
    append(*part);
    return name;
  }
  if (text.empty() || text[0] != 'N') {
    auto part = SourceName(text, at);
    if (!part || at != text.size()) return std::nullopt;
    return part;
  }
  at = 1;
  if (text.compare(at, 2, "St") == 0) {
    append("std");
    at += 2;
  }
  while (at < text.size() && text[at] != 'E') {
    auto part = SourceName(text, at);
    if (!part) return std::nullopt;
    append(*part);
  }
  if (at + 1 != text.size() || name.empty()) return std::nullopt;
  return name;
}

}  // namespace

std::string TypeName::Of(const std::type_info& type) {
  const char* mangled = type.name();
  std::optional<std::string> name = Demangle(mangled);
  return name ? *name : std::string(mangled);
}

std::string TypeName::Dotted(const std::type_info& type) {
  std::string name = Of(type);
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
    name.replace(at, 2, ".");
  return name;
}

}  // namespace Engine
