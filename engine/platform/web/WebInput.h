#pragma once

#include <optional>

#include "engine/ui/PointerEvent.h"
#include "engine/ui/PressTracker.h"

namespace Engine {

// Turns the page's touch and mouse events into the engine's pointer samples. Positions come in CSS
// pixels from the canvas's top left and go out in drawable pixels from its bottom left. The left mouse
// button acts as a finger (pointer id -1; the mouse also hovers); each touch keeps one small pointer id
// for as long as it is down. Free of the browser's headers, so it is tested on the host.
class WebInput {
 public:
  static constexpr int MaxFingers = PressTracker::MaxFingers;

  // The canvas's size on the page (CSS pixels) and its drawing buffer's size in pixels.
  void SetSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);

  // One changed touch point; `identifier` is the browser's Touch.identifier.
  std::optional<PointerEvent> Touch(long identifier, PointerPhase phase, double x, double y);
  // A press or release of a mouse button (0 is the left one); other buttons are ignored.
  std::optional<PointerEvent> MouseButton(int button, bool down, double x, double y);
  std::optional<PointerEvent> MouseMove(double x, double y);
  // Ends one press still held (the page lost focus): a Cancel sample, or nothing when none is down.
  std::optional<PointerEvent> CancelPress();

  bool MouseDown() const { return _presses.MouseDown(); }
  int FingersDown() const { return _presses.FingersDown(); }
  // A CSS position on the canvas in drawable pixels, origin at the bottom left.
  Vector2 ToPixels(double x, double y) const;

 private:
  // A usable page position in pixels; none for a non-finite one.
  std::optional<Vector2> Position(double x, double y) const;

  double _cssWidth = 1.0, _cssHeight = 1.0;
  float _pixelWidth = 1.0f, _pixelHeight = 1.0f;
  PressTracker _presses;
};

}  // namespace Engine
