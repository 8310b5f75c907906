/*
 * Turns mouse and finger reports into pointer samples, remembering what is held and where. The
 * mouse needs one flag and one position; fingers use parallel arrays indexed by slot, in which an
 * id counts only while its _fingerDown flag is set. A finger claims its slot on Down and gives it
 * back on Up, Cancel or CancelPress.
 */
#include "engine/ui/PressTracker.h"

#include <algorithm>

namespace Engine {

namespace {

PointerEvent MouseSample(PointerPhase phase, Vector2 at) {
  PointerEvent sample;
  sample.phase = phase;
  sample.position = at;
  sample.pointerId = -1;
  sample.kind = PointerKind::Mouse;
  return sample;
}

PointerEvent FingerSample(PointerPhase phase, Vector2 at, int slot) {
  PointerEvent sample;
  sample.phase = phase;
  sample.position = at;
  sample.pointerId = slot;
  sample.kind = PointerKind::Touch;
  return sample;
}

}  // namespace

int PressTracker::FingersDown() const {
  return static_cast<int>(std::count(_fingerDown.begin(), _fingerDown.end(), true));
}

// Returns the slot of a held finger, or with claim the lowest free one; -1 if there is none.
// Fingers 70 and 71 get slots 0 and 1; once 70 lifts, 72 gets slot 0 while 71 keeps 1.
int PressTracker::SlotOf(int64_t finger, bool claim) {
  for (size_t i = 0; i < MaxFingers; ++i)
    if (_fingerDown[i] && _fingers[i] == finger) return static_cast<int>(i);
  if (!claim) return -1;
  for (size_t i = 0; i < MaxFingers; ++i) {
    if (!_fingerDown[i]) {
      _fingers[i] = finger;
      _fingerDown[i] = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::optional<PointerEvent> PressTracker::MouseButton(bool down, std::optional<Vector2> at) {
  // A repeated state returns before the position is stored, so a dropped report changes nothing.
  if (down == _mouseDown) return std::nullopt;
  if (at) _mousePosition = *at;
  _mouseDown = down;
  return MouseSample(down ? PointerPhase::Down : PointerPhase::Up, _mousePosition);
}

PointerEvent PressTracker::MouseMove(Vector2 at) {
  _mousePosition = at;
  return MouseSample(PointerPhase::Move, _mousePosition);
}

std::optional<PointerEvent> PressTracker::Finger(int64_t finger, PointerPhase phase,
                                                 std::optional<Vector2> at) {
  const int slot = SlotOf(finger, phase == PointerPhase::Down);
  if (slot < 0) return std::nullopt;
  const size_t index = static_cast<size_t>(slot);
  if (at) _fingerPosition[index] = *at;
  // Freeing the slot leaves its position in place for the sample built below.
  if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) _fingerDown[index] = false;
  return FingerSample(phase, _fingerPosition[index], slot);
}

// Ends one press per call; to end all of them, repeat until it returns nothing.
std::optional<PointerEvent> PressTracker::CancelPress() {
  if (_mouseDown) {
    _mouseDown = false;
    return MouseSample(PointerPhase::Cancel, _mousePosition);
  }
  for (size_t i = 0; i < MaxFingers; ++i) {
    if (!_fingerDown[i]) continue;
    _fingerDown[i] = false;
    return FingerSample(PointerPhase::Cancel, _fingerPosition[i], static_cast<int>(i));
  }
  return std::nullopt;
}

}  // namespace Engine
