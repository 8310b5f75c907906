/*
 * Converts colours to and from text. Input starting with '#' goes to the hex reader, other input
 * to a linear search of the name table; both produce 8-bit channels that are widened to float.
 * Writing goes the other way, through Color32, so a float colour is reduced to 8 bits per channel
 * before its digits are emitted.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cstdint>

#include "engine/math/Color32.h"

namespace Engine {

namespace {

struct NamedColor {
  std::string_view name;
  Color32 value;
};

// Keep the size equal to the number of rows: extra rows do not compile, and too few would leave
// entries with empty names.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
}};

// Returns -1 for a non-hex character, so callers must test the sign before combining digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds only A to Z, independent of the locale; other bytes must match exactly.
char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

std::optional<Color> ParseHex(std::string_view digits) {
  // Alpha starts at 255 because the 3- and 6-digit forms never write the fourth channel.
  uint8_t channels[4] = {0, 0, 0, 255};
  size_t n = digits.size();
  if (n == 3 || n == 4) {
    // One digit per channel, repeated: "F80" is "FF8800".
    for (size_t i = 0; i < n; ++i) {
      int v = HexValue(digits[i]);
      if (v < 0) return std::nullopt;
      // Times 17 repeats the digit, as v * 16 + v: '8' gives 136, which is 0x88, and 'F' gives
      // 255.
      channels[i] = static_cast<uint8_t>(v * 17);
    }
  } else if (n == 6 || n == 8) {
    for (size_t i = 0; i < n / 2; ++i) {
      int hi = HexValue(digits[2 * i]);
      int lo = HexValue(digits[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
  } else {
    return std::nullopt;
  }
  return Color32{channels[0], channels[1], channels[2], channels[3]}.ToColor();
}

void AppendHexByte(std::string& out, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // High digit first: 165 is written as 'A' (10) then '5'.
  out += kDigits[v >> 4];
  out += kDigits[v & 15];
}

}  // namespace

std::optional<Color> ColorUtility::TryParseHtmlString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // A lone "#" passes on an empty view, which the length check in ParseHex rejects.
  if (text.front() == '#') return ParseHex(text.substr(1));
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(text, named.name)) return named.value.ToColor();
  }
  return std::nullopt;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
  // Halves round to even here: a channel of 0.5 scales to 127.5, becomes 128 and prints as "80".
  Color32 c(color);
  std::string out;
  out.reserve(6);
  AppendHexByte(out, c.r);
  AppendHexByte(out, c.g);
  AppendHexByte(out, c.b);
  return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
  Color32 c(color);
  std::string out;
  out.reserve(8);
  AppendHexByte(out, c.r);
  AppendHexByte(out, c.g);
  AppendHexByte(out, c.b);
  AppendHexByte(out, c.a);
  return out;
}

}  // namespace Engine
