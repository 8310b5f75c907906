/*
 * Builds a form body by escaping each stored name and value and joining them in insertion order;
 * repeated names stay separate fields.
 */
#include "engine/net/HttpForm.h"

namespace Engine {

void HttpForm::AddField(std::string name, std::string value) {
  _fields.emplace_back(std::move(name), std::move(value));
}

std::string HttpForm::Escape(std::string_view text) {
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so bytes from 0x80 up don't become negative table indexes where char is signed.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      // '/' is 0x2F, so it becomes %2F.
      out.push_back('%');
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0x0F]);
    }
  }
  return out;
}

std::string HttpForm::Encode() const {
  std::string out;
  for (const Field& field : _fields) {
    // Each field writes at least '=', so out is empty only before the first one.
    if (!out.empty()) out.push_back('&');
    out += Escape(field.first);
    out.push_back('=');
    out += Escape(field.second);
  }
  return out;
}

}  // namespace Engine
