/*
 * Turns a form body into name and value pairs in one pass: each pair is cut at '&' and the first
 * '=', percent-decoded, checked against the limits and for UTF-8, then stored. The first failure
 * drops everything decoded so far, so a caller gets either the whole form or none of it. Lookups
 * go through Find, which Decode itself uses to detect duplicates.
 */
#include "server/Form.h"

#include <algorithm>

namespace Server {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Replaces whatever `out` held, so Decode can reuse its two strings for every pair. On false,
// `out` holds a partial result.
bool DecodeComponent(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both hex digits must lie inside the input: "%41" passes, "%4" fails here.
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]);
      const int lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      // "%41" gives 4 * 16 + 1 = 65, the letter A.
      out.push_back(static_cast<char>(hi * 16 + lo));
      // Skips the two digits; the loop's own increment passes the percent sign.
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return true;
}

}  // namespace

bool Form::IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid, and this check keeps the loop below in
    // bounds.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives U+00E9.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

std::optional<Form> Form::Decode(std::string_view body, const Limits& limits, std::string& error) {
  Form form;
  if (body.empty()) return form;
  size_t start = 0;
  std::string name;
  std::string value;
  // The `<=` lets a trailing '&' yield one last empty pair, so "a=1&" is rejected as an empty
  // field.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) {
      error = "empty field";
      return std::nullopt;
    }
    const size_t eq = pair.find('=');
    // Without '=' the whole pair is the name and the value is empty; in "a=b=c" the value is
    // "b=c".
    const std::string_view rawName = pair.substr(0, eq);
    const std::string_view rawValue = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    if (!DecodeComponent(rawName, name) || !DecodeComponent(rawValue, value)) {
      error = "bad percent escape";
      return std::nullopt;
    }
    if (name.empty()) {
      error = "field without a name";
      return std::nullopt;
    }
    // Limits count decoded bytes, so "%41" counts as one.
    if (name.size() > limits.maxNameLength) {
      error = "field name too long";
      return std::nullopt;
    }
    if (value.size() > limits.maxValueLength) {
      error = "field too long";
      return std::nullopt;
    }
    if (!IsValidUtf8(name) || !IsValidUtf8(value) || name.find('\0') != std::string::npos ||
        value.find('\0') != std::string::npos) {
      error = "field is not UTF-8 text";
      return std::nullopt;
    }
    // Compares decoded names, so "a" and "%61" are the same field.
    if (form.Find(name) != nullptr) {
      error = "field " + name + " given twice";
      return std::nullopt;
    }
    // Checked before adding: exactly maxFields fields pass, and one more fails.
    if (form.fields_.size() == limits.maxFields) {
      error = "too many fields";
      return std::nullopt;
    }
    form.fields_.emplace_back(name, value);
    if (end == body.size()) break;
  }
  return form;
}

// The pointer refers into this form and is valid only while the form lives unchanged.
const std::string* Form::Find(std::string_view name) const {
  auto it =
      std::find_if(fields_.begin(), fields_.end(), [&](const auto& field) { return field.first == name; });
  return it == fields_.end() ? nullptr : &it->second;
}

}  // namespace Server
