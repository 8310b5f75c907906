#pragma once

#include <cmath>
#include <string>
#include <string_view>

namespace Engine {

// A snapshot of the state an animator is playing.
struct AnimatorStateInfo {
  std::string name;
  // Passes since entry: 0 at entry, 1 after one length at speed 1; it keeps growing past 1 (looping
  // or not), so the integer part counts the completed passes.
  float normalizedTime = 0.0f;
  float length = 0.0f;
  bool loop = false;
  float speed = 1.0f;

  bool IsName(std::string_view other) const { return name == other; }
  int CompletedLoops() const { return static_cast<int>(std::floor(normalizedTime)); }
};

}  // namespace Engine
