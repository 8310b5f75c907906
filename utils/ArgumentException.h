#pragma once

#include <stdexcept>
#include <string>

namespace ZelkoUtils {

// Raised when an argument is refused, e.g. adding a key that is already present.
class ArgumentException : public std::invalid_argument {
 public:
  explicit ArgumentException(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace ZelkoUtils
