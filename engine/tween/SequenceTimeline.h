#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

// The timeline of a sequence: nested tweens and callbacks placed at times, and the playhead.
struct SequenceTimeline {
  static constexpr uint32_t NoSlot = UINT32_MAX;

  struct Item {
    double start = 0.0;
    uint32_t slot = NoSlot;  // the nested tween, or NoSlot for a callback
    uint32_t generation = 0;
    std::function<void()> callback;
    bool IsCallback() const { return slot == NoSlot; }
  };

  std::vector<Item> items;  // sorted by start (stable) when the sequence starts
  double cursor = 0.0;      // where Append places the next piece
  double lastStart = 0.0;   // where Join places the next piece
  double playhead = 0.0;    // time within the current loop
  int loop = 0;             // the loop the playhead is in
  bool freshLoop = true;    // callbacks exactly at the playhead fire on its next move
};

}  // namespace Engine
