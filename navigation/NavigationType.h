#pragma once

#include <cstdint>

namespace ZelkoNavigation {

// How a popup request enters the wait list: Queue behind the others, Stack in front of them.
enum class NavigationType : std::uint8_t {
  Queue = 0,
  Stack = 1,
};

}  // namespace ZelkoNavigation
