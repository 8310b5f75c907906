#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The fields of an application/x-www-form-urlencoded body, in the order they were added.
class HttpForm {
 public:
  using Field = std::pair<std::string, std::string>;

  void AddField(std::string name, std::string value);
  const std::vector<Field>& Fields() const { return _fields; }

  // name=value pairs joined by '&'; everything but the unreserved characters (letters, digits,
  // "-._~") is percent-encoded, a space as %20.
  std::string Encode() const;
  static std::string Escape(std::string_view text);

 private:
  std::vector<Field> _fields;
};

}  // namespace Engine
