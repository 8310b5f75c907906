/*
 * Scales mouse and touch positions to drawable pixels, flips y to point up, and passes them to one
 * PressTracker, whose answer goes back to the caller. SetSizes has to follow each window resize,
 * because both conversions read the sizes it stored.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>

namespace Engine {

// Each size is at least 1, so a zero-sized window cannot cause a division by zero in FromWindow.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  _windowWidth = static_cast<float>(std::max(windowWidth, 1));
  _windowHeight = static_cast<float>(std::max(windowHeight, 1));
  _pixelWidth = static_cast<float>(std::max(pixelWidth, 1));
  _pixelHeight = static_cast<float>(std::max(pixelHeight, 1));
}

// With a 390x845 window and 780x1690 pixels, (100, 200) becomes (200, 1290).
Vector2 SdlInput::FromWindow(float x, float y) const {
  return {x * _pixelWidth / _windowWidth, _pixelHeight - y * _pixelHeight / _windowHeight};
}

// SDL gives finger positions as fractions of the window, so the window size is not needed.
Vector2 SdlInput::FromNormalized(float x, float y) const {
  return {x * _pixelWidth, _pixelHeight - y * _pixelHeight};
}

std::optional<PointerEvent> SdlInput::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return _presses.MouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                                  FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return _presses.MouseMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      return _presses.Finger(e.tfinger.fingerId, phase, FromNormalized(e.tfinger.x, e.tfinger.y));
    }
    default:
      return std::nullopt;
  }
}

std::optional<PointerEvent> SdlInput::CancelPress() {
  return _presses.CancelPress();
}

}  // namespace Engine
