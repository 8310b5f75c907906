#pragma once

#include <stdexcept>
#include <string>

namespace Quenzo::FloatingPoint {

// Raised by dividing a non-zero ScientificFloat by zero.
class DivideByZeroException : public std::domain_error {
 public:
  explicit DivideByZeroException(const std::string& message) : std::domain_error(message) {}
};

}  // namespace Quenzo::FloatingPoint
