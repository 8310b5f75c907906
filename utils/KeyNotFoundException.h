#pragma once

#include <stdexcept>

namespace ZelkoUtils {

// Raised by a dictionary indexer read of a key it does not hold.
class KeyNotFoundException : public std::out_of_range {
 public:
  KeyNotFoundException() : std::out_of_range("The given key was not present in the dictionary.") {}
};

}  // namespace ZelkoUtils
