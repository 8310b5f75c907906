#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Server {

// A decoded application/x-www-form-urlencoded body. Decoding is strict: a bad percent escape, a field
// given twice, an empty name, a value that is not UTF-8 or holds a NUL, too many fields or a field that is
// too long reject the whole body.
class Form {
 public:
  struct Limits {
    size_t maxFields = 32;
    size_t maxNameLength = 64;
    size_t maxValueLength = 256 * 1024;
  };

  // Returns nullopt and fills `error` (a short reason, never a value) when the body is malformed.
  static std::optional<Form> Decode(std::string_view body, const Limits& limits, std::string& error);
  static std::optional<Form> Decode(std::string_view body, std::string& error) {
    return Decode(body, Limits{}, error);
  }

  // The field's decoded value, or nullptr.
  const std::string* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

  static bool IsValidUtf8(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace Server
