/*
 * Converts a store's typed values to the text of its JSON image and back. Encoding writes the text
 * by hand, one entry per key, and Assemble wraps the entries, so a store may keep entries and join
 * them without encoding the values again. Decoding parses the whole text with the JSON library and
 * then checks the tag, type and range of each value. It is all or nothing: one bad entry refuses
 * the image. Text must pass IsValidUtf8 before encoding, since the writer copies bytes from 0x80
 * up unchanged.
 */
#include "engine/storage/StorageImage.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Engine {
namespace {

using nlohmann::json;

constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// The double nearest to the float's shortest decimal form, so the file says 0.1 rather than
// 0.100000001490116; falls back to the float's exact value should that ever not read back to it.
double ShortDouble(float value) {
#if defined(__cpp_lib_to_chars)
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  double shortValue = 0.0;
  auto parsed = std::from_chars(text, written.ptr, shortValue);
  // The short form is taken only if narrowing it gives the same float: 0.1f is written as "0.1",
  // and the double 0.1 narrows to 0.1f again.
  if (written.ec == std::errc() && parsed.ec == std::errc() && static_cast<float>(shortValue) == value) {
    return shortValue;
  }
#else
  // Standard libraries without floating to_chars (the web build's): the fewest significant digits that
  // read back to the float. Its C library knows only the "C" locale, so the decimal point is a '.'.
  char text[32];
  // Nine significant digits are enough to identify any finite float, so the last round finds a
  // match if no earlier one does.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    double shortValue = std::strtod(text, nullptr);
    if (static_cast<float>(shortValue) == value) return shortValue;
  }
#endif
  return static_cast<double>(value);
}

// NaN and the infinities go out as strings because the JSON library would dump such numbers as
// null, which DecodeFloat refuses.
json EncodeFloat(float value) {
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
  return ShortDouble(value);
}

std::optional<float> DecodeFloat(const json& node) {
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (text == kInfinity) return std::numeric_limits<float>::infinity();
    if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!node.is_number()) return std::nullopt;
  double value = node.get<double>();
  // Anything rounding to the largest float is still a float; beyond the midpoint to infinity it is not.
  constexpr double kOverflow = 0x1.ffffffp+127;
  if (!std::isfinite(value) || std::fabs(value) >= kOverflow) return std::nullopt;
  // Between the largest float and kOverflow the value is clamped by hand, as a cast from outside
  // the float range is not defined. The largest float needs this itself: its shortest form,
  // 3.4028235e+38, is a little above its exact value.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

std::optional<int> DecodeInt(const json& node) {
  // The parser keeps non-negative integers as unsigned, and is_number_integer is true for those
  // too, so they are tested first: read as signed, 18446744073709551615 would wrap to -1 and pass
  // the range check. 3000000000 is refused here, and 3.0 at the end, as it is not stored as an
  // integer.
  if (node.is_number_unsigned()) {
    auto value = node.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  if (node.is_number_integer()) {
    auto value = node.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return static_cast<int>(value);
  }
  return std::nullopt;
}

std::optional<StorageImage::Value> DecodeValue(const json& node) {
  // Exactly one member, whose name is the type: {"int":3} is accepted, while an empty object or
  // one with both an int and a float is refused.
  if (!node.is_object() || node.size() != 1) return std::nullopt;
  auto member = node.begin();
  const std::string& tag = member.key();
  const json& inner = member.value();
  if (tag == "int") {
    if (auto value = DecodeInt(inner)) return StorageImage::Value(*value);
  } else if (tag == "float") {
    if (auto value = DecodeFloat(inner)) return StorageImage::Value(*value);
  } else if (tag == "string") {
    if (inner.is_string()) return StorageImage::Value(inner.get<std::string>());
  }
  return std::nullopt;
}

void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[static_cast<unsigned char>(c) >> 4];
          out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

std::string StorageImage::Encode(const Values& values) {
  Entries entries;
  for (const auto& [key, value] : values) entries.emplace(key, EncodeEntry(key, value));
  return Assemble(entries);
}

// The layout is a JSON dump indented by one tab a level, an entry two levels deep; strings are escaped as
// that dump escapes them (text is valid UTF-8, checked before it is stored).
std::string StorageImage::EncodeEntry(std::string_view key, const Value& value) {
  std::string entry = "\t\t";
  AppendQuoted(entry, key);
  if (const int* i = std::get_if<int>(&value)) {
    entry += ": {\n\t\t\t\"int\": " + std::to_string(*i);
  } else if (const float* f = std::get_if<float>(&value)) {
    entry += ": {\n\t\t\t\"float\": " + EncodeFloat(*f).dump();
  } else {
    entry += ": {\n\t\t\t\"string\": ";
    AppendQuoted(entry, std::get<std::string>(value));
  }
  entry += "\n\t\t}";
  return entry;
}

std::string StorageImage::Assemble(const Entries& entries) {
  size_t size = 64;
  for (const auto& entry : entries) size += entry.second.size() + 2;
  std::string image;
  image.reserve(size);
  image += "{\n\t\"format\": " + std::to_string(kFormat) + ",\n\t\"values\": ";
  if (entries.empty()) {
    image += "{}";
  } else {
    image += "{\n";
    bool first = true;
    for (const auto& entry : entries) {
      if (!first) image += ",\n";
      first = false;
      image += entry.second;
    }
    image += "\n\t}";
  }
  image += "\n}\n";
  return image;
}

std::optional<StorageImage::Values> StorageImage::Decode(std::string_view image, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<Values> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  json root;
  try {
    root = json::parse(image.begin(), image.end());
  } catch (const json::exception& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!root.is_object()) return fail("not a JSON object");
  // Checked before the values are looked at, so an image of another format is refused rather than
  // misread.
  auto format = root.find("format");
  if (format == root.end()) return fail("no \"format\" member");
  if (!format->is_number_integer()) return fail("\"format\" is not an integer");
  if (*format != kFormat) return fail("unknown format " + format->dump());
  auto stored = root.find("values");
  if (stored == root.end() || !stored->is_object()) return fail("\"values\" is missing or not an object");
  Values values;
  for (const auto& [key, node] : stored->items()) {
    auto value = DecodeValue(node);
    if (!value) return fail("the value of key " + json(key).dump() + " is not a valid int, float or string");
    values.emplace(key, std::move(*value));
  }
  return values;
}

// Walks one sequence at a time: the lead byte gives the length and the first payload bits, and
// each continuation byte adds six more. E2 82 AC gives 0x2, 0x82 and then 0x20AC. Empty text is
// valid.
bool StorageImage::IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t code = 0;
    if ((byte & 0xE0) == 0xC0) {
      length = 2;
      code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      code = byte & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text; testing this first keeps the loop below inside
    // it.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Reject overlong forms, surrogates and code points past U+10FFFF, as JSON parsers do.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 comes to 0, below the 0x80 at which two-byte forms start, so it is refused.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace Engine
