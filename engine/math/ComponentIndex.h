#pragma once

#include <stdexcept>

namespace Engine {

// The indexer of the math types: component i of those listed (x, y, z, w or r, g, b, a), or
// std::out_of_range with the type's message. Given const components it hands out a const reference.
class ComponentIndex {
 public:
  template <class T, class... Rest>
  static constexpr T& At(int i, const char* outOfRange, T& first, Rest&... rest) {
    T* components[] = {&first, &rest...};
    if (i < 0 || i > static_cast<int>(sizeof...(Rest))) throw std::out_of_range(outOfRange);
    return *components[i];
  }
};

}  // namespace Engine
