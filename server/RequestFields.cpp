/*
 * Typed reads over a decoded form that never stop at an error: a bad field records a message and
 * yields an empty, zero or false value. An endpoint can therefore read all its fields in a row and
 * check once, with Finish, before using them. Each read also notes the field's name, which is how
 * Finish spots unknown ones.
 */
#include "server/RequestFields.h"

#include <charconv>

namespace Server {

void RequestFields::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
}

const std::string* RequestFields::Take(const std::string& name) {
  // Noted even when the field is absent or turns out invalid, so Finish will not call it unknown.
  read_.insert(name);
  return form_.Find(name);
}

bool RequestFields::ParseInteger(const std::string& text, int64_t& value) {
  // The longest int64 text, -9223372036854775808, has 20 characters.
  if (text.empty() || text.size() > 20) return false;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // Steps over one minus sign; a lone "-" then has no digits and fails.
  const char* digits = *begin == '-' ? begin + 1 : begin;
  if (digits == end) return false;
  for (const char* p = digits; p != end; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  const auto result = std::from_chars(begin, end, value);
  // Digits alone do not ensure a fit: 9223372036854775808 is refused here as out of range.
  return result.ec == std::errc{} && result.ptr == end;
}

bool RequestFields::IsDecimal(const std::string& text) {
  if (text.empty() || text.size() > 32) return false;
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  // "1.12" and "5" pass; ".5", "5." and "." do not. Signs and exponents were refused above.
  return digit && text.front() != '.' && text.back() != '.';
}

std::string RequestFields::Text(const std::string& name, size_t maxLength, bool allowEmpty) {
  const std::string* value = Take(name);
  if (value == nullptr) {
    Fail("missing field " + name);
    return {};
  }
  if (value->empty() && !allowEmpty) {
    Fail("empty field " + name);
    return {};
  }
  if (value->size() > maxLength) {
    Fail("field " + name + " too long");
    return {};
  }
  return *value;
}

std::optional<std::string> RequestFields::OptionalText(const std::string& name, size_t maxLength,
                                                       bool allowEmpty) {
  // Only absence is optional: a field that is present must pass the same checks as a required one.
  if (!form_.Has(name)) {
    read_.insert(name);
    return std::nullopt;
  }
  return Text(name, maxLength, allowEmpty);
}

int64_t RequestFields::Integer(const std::string& name, int64_t min, int64_t max) {
  const std::string* value = Take(name);
  if (value == nullptr) {
    Fail("missing field " + name);
    return 0;
  }
  // A returned 0 may be a real value or a failure; only the recorded error tells which.
  int64_t number = 0;
  if (!ParseInteger(*value, number)) {
    Fail("field " + name + " is not an integer");
    return 0;
  }
  if (number < min || number > max) {
    Fail("field " + name + " out of range");
    return 0;
  }
  return number;
}

bool RequestFields::Flag(const std::string& name) {
  const std::string* value = Take(name);
  if (value == nullptr) {
    Fail("missing field " + name);
    return false;
  }
  if (*value != "0" && *value != "1") {
    Fail("field " + name + " is not 0 or 1");
    return false;
  }
  return *value == "1";
}

std::string RequestFields::Decimal(const std::string& name) {
  const std::string* value = Take(name);
  if (value == nullptr) {
    Fail("missing field " + name);
    return {};
  }
  if (!IsDecimal(*value)) {
    Fail("field " + name + " is not a decimal number");
    return {};
  }
  // Returned as the original text, so no digits are lost to floating point.
  return *value;
}

std::optional<std::string> RequestFields::OptionalDecimal(const std::string& name) {
  if (!form_.Has(name)) {
    read_.insert(name);
    return std::nullopt;
  }
  return Decimal(name);
}

// Call after the last read, since a field not read yet counts as unknown.
bool RequestFields::Finish() {
  for (const auto& [name, value] : form_.Fields()) {
    // Fail keeps an earlier message, so an unknown field is reported only if nothing else went
    // wrong.
    if (read_.count(name) == 0) Fail("unknown field " + name);
  }
  return Ok();
}

}  // namespace Server
