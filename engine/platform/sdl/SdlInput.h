#pragma once

#include <SDL.h>

#include <optional>

#include "engine/ui/PointerEvent.h"
#include "engine/ui/PressTracker.h"

namespace Engine {

// Turns SDL's mouse and touch events into the engine's pointer samples, in drawable pixels with the
// origin at the bottom left. The left mouse button acts as a finger (pointer id -1; the mouse also
// hovers); touches keep one small pointer id per finger for as long as it is down. Mouse events that
// SDL makes up from touches are dropped, so a tap is not seen twice.
class SdlInput {
 public:
  static constexpr int MaxFingers = PressTracker::MaxFingers;

  // The window's size in screen points and its drawable size in pixels (they differ on high-dpi screens).
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  std::optional<PointerEvent> Translate(const SDL_Event& event);
  // Ends a press still held (focus lost): a Cancel sample, or nothing when no press is down.
  std::optional<PointerEvent> CancelPress();
  bool MouseDown() const { return _presses.MouseDown(); }

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalized(float x, float y) const;

  float _windowWidth = 1.0f, _windowHeight = 1.0f;
  float _pixelWidth = 1.0f, _pixelHeight = 1.0f;
  PressTracker _presses;
};

}  // namespace Engine
