#pragma once

#include <cstdint>

namespace Engine {

// How an Euler-angle rotation tween turns.
enum class RotateMode : uint8_t {
  Fast,           // the shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  // the Euler angles themselves: a tween by 360 degrees turns once around
};

}  // namespace Engine
