#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/ui/PointerEvent.h"

namespace Engine {

// Follows the presses a platform reports so that the samples it hands on form whole sequences. The
// left mouse button acts as a finger (pointer id -1; the mouse also hovers while it is up); each
// finger keeps one small pointer id, its slot, for as long as it is down. Samples that would break a
// sequence are dropped: a second press without a release or a release without a press (they happened
// outside the window or page), a finger never seen going down, more fingers than are followed.
// Positions are the platform's, already in drawable pixels from the bottom left.
class PressTracker {
 public:
  static constexpr int MaxFingers = 10;

  // A press or release of the left button; without a position the last one seen is kept.
  std::optional<PointerEvent> MouseButton(bool down, std::optional<Vector2> at);
  PointerEvent MouseMove(Vector2 at);
  // One changed touch point; `finger` is the platform's id for it. Without a position the finger
  // stays where it was last seen.
  std::optional<PointerEvent> Finger(int64_t finger, PointerPhase phase, std::optional<Vector2> at);
  // Ends one press still held (focus lost), the mouse's first: a Cancel sample, or nothing when no
  // press is down.
  std::optional<PointerEvent> CancelPress();

  bool MouseDown() const { return _mouseDown; }
  int FingersDown() const;

 private:
  int SlotOf(int64_t finger, bool claim);

  bool _mouseDown = false;
  Vector2 _mousePosition;
  std::array<int64_t, MaxFingers> _fingers{};
  std::array<bool, MaxFingers> _fingerDown{};
  std::array<Vector2, MaxFingers> _fingerPosition{};
};

}  // namespace Engine
