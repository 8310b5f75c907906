#pragma once

#include <stdexcept>
#include <string>

namespace MorStats {

// Raised when a stat is read or written as a type it does not hold, or a stat kind is not supported.
class InvalidCastException : public std::runtime_error {
 public:
  explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace MorStats
