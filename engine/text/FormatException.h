#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Raised where a contract says text that is not a number is an error (and for unsupported standard
// format specifiers, a programming error).
class FormatException : public std::runtime_error {
 public:
  explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine
