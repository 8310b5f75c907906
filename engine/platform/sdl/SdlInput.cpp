#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>

namespace Engine {

void SdlInput::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  _windowWidth = static_cast<float>(std::max(windowWidth, 1));
  _windowHeight = static_cast<float>(std::max(windowHeight, 1));
  _pixelWidth = static_cast<float>(std::max(pixelWidth, 1));
  _pixelHeight = static_cast<float>(std::max(pixelHeight, 1));
}

Vector2 SdlInput::FromWindow(float x, float y) const {
  return {x * _pixelWidth / _windowWidth, _pixelHeight - y * _pixelHeight / _windowHeight};
}

Vector2 SdlInput::FromNormalized(float x, float y) const {
  return {x * _pixelWidth, _pixelHeight - y * _pixelHeight};
}

int SdlInput::SlotOf(SDL_FingerID finger, bool claim) {
  for (int i = 0; i < MaxFingers; ++i)
    if (_fingerDown[static_cast<size_t>(i)] && _fingers[static_cast<size_t>(i)] == finger) return i;
  if (!claim) return -1;
  for (int i = 0; i < MaxFingers; ++i) {
    if (!_fingerDown[static_cast<size_t>(i)]) {
      _fingers[static_cast<size_t>(i)] = finger;
      _fingerDown[static_cast<size_t>(i)] = true;
      return i;
    }
  }
  return -1;
}

std::optional<PointerEvent> SdlInput::Translate(const SDL_Event& e) {
  PointerEvent sample;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A second down without an up (the up went to another window) or an up without a down is
      // turned into the sample that keeps the press sequence whole.
      if (down == _mouseDown) return std::nullopt;
      _mouseDown = down;
      _mousePosition = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      sample.phase = down ? PointerPhase::Down : PointerPhase::Up;
      sample.position = _mousePosition;
      sample.pointerId = -1;
      sample.kind = PointerKind::Mouse;
      return sample;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      _mousePosition = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      sample.phase = PointerPhase::Move;
      sample.position = _mousePosition;
      sample.pointerId = -1;
      sample.kind = PointerKind::Mouse;
      return sample;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int slot = SlotOf(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return std::nullopt;  // more fingers than we follow, or a finger we never saw go down
      sample.position = FromNormalized(e.tfinger.x, e.tfinger.y);
      sample.phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                              : PointerPhase::Move;
      sample.pointerId = slot;
      sample.kind = PointerKind::Touch;
      _fingerPosition[static_cast<size_t>(slot)] = sample.position;
      if (e.type == SDL_FINGERUP) _fingerDown[static_cast<size_t>(slot)] = false;
      return sample;
    }
    default:
      return std::nullopt;
  }
}

std::optional<PointerEvent> SdlInput::CancelPress() {
  PointerEvent sample;
  sample.phase = PointerPhase::Cancel;
  if (_mouseDown) {
    _mouseDown = false;
    sample.position = _mousePosition;
    sample.pointerId = -1;
    sample.kind = PointerKind::Mouse;
    return sample;
  }
  for (int i = 0; i < MaxFingers; ++i) {
    if (!_fingerDown[static_cast<size_t>(i)]) continue;
    _fingerDown[static_cast<size_t>(i)] = false;
    sample.position = _fingerPosition[static_cast<size_t>(i)];
    sample.pointerId = i;
    sample.kind = PointerKind::Touch;
    return sample;
  }
  return std::nullopt;
}

}  // namespace Engine
