#pragma once

#include <cstdint>

namespace Engine {

// How a looping tween begins its next loop.
enum class LoopType : uint8_t {
  Restart,      // from the start value again
  Yoyo,         // backwards, then forwards, ...
  Incremental,  // from where the last loop ended, adding the change once more
};

}  // namespace Engine
