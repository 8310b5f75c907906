#include "engine/platform/web/WebInput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void WebInput::SetSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
  _cssWidth = std::isfinite(cssWidth) && cssWidth > 0.0 ? cssWidth : 1.0;
  _cssHeight = std::isfinite(cssHeight) && cssHeight > 0.0 ? cssHeight : 1.0;
  _pixelWidth = static_cast<float>(std::max(pixelWidth, 1));
  _pixelHeight = static_cast<float>(std::max(pixelHeight, 1));
}

Vector2 WebInput::ToPixels(double x, double y) const {
  const float px = static_cast<float>(x / _cssWidth) * _pixelWidth;
  const float py = static_cast<float>(y / _cssHeight) * _pixelHeight;
  return {px, _pixelHeight - py};
}

int WebInput::FingersDown() const {
  return static_cast<int>(std::count(_fingerDown.begin(), _fingerDown.end(), true));
}

int WebInput::SlotOf(long identifier, bool claim) {
  for (size_t i = 0; i < MaxFingers; ++i)
    if (_fingerDown[i] && _fingers[i] == identifier) return static_cast<int>(i);
  if (!claim) return -1;
  for (size_t i = 0; i < MaxFingers; ++i) {
    if (!_fingerDown[i]) {
      _fingers[i] = identifier;
      _fingerDown[i] = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::optional<PointerEvent> WebInput::Touch(long identifier, PointerPhase phase, double x, double y) {
  const int slot = SlotOf(identifier, phase == PointerPhase::Down);
  // More fingers than we follow, or a finger we never saw go down (it began outside the canvas).
  if (slot < 0) return std::nullopt;
  const size_t index = static_cast<size_t>(slot);
  PointerEvent sample;
  sample.phase = phase;
  sample.pointerId = slot;
  sample.kind = PointerKind::Touch;
  // A sample with no usable position keeps the finger where it was last seen.
  sample.position = std::isfinite(x) && std::isfinite(y) ? ToPixels(x, y) : _fingerPosition[index];
  _fingerPosition[index] = sample.position;
  if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) _fingerDown[index] = false;
  return sample;
}

std::optional<PointerEvent> WebInput::MouseButton(int button, bool down, double x, double y) {
  if (button != 0) return std::nullopt;
  // A release whose press went elsewhere, or a second press without a release (it happened outside
  // the page), would break the press sequence: drop it.
  if (down == _mouseDown) return std::nullopt;
  if (std::isfinite(x) && std::isfinite(y)) _mousePosition = ToPixels(x, y);
  _mouseDown = down;
  PointerEvent sample;
  sample.phase = down ? PointerPhase::Down : PointerPhase::Up;
  sample.position = _mousePosition;
  sample.pointerId = -1;
  sample.kind = PointerKind::Mouse;
  return sample;
}

std::optional<PointerEvent> WebInput::MouseMove(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  _mousePosition = ToPixels(x, y);
  PointerEvent sample;
  sample.phase = PointerPhase::Move;
  sample.position = _mousePosition;
  sample.pointerId = -1;
  sample.kind = PointerKind::Mouse;
  return sample;
}

std::optional<PointerEvent> WebInput::CancelPress() {
  PointerEvent sample;
  sample.phase = PointerPhase::Cancel;
  if (_mouseDown) {
    _mouseDown = false;
    sample.position = _mousePosition;
    sample.pointerId = -1;
    sample.kind = PointerKind::Mouse;
    return sample;
  }
  for (size_t i = 0; i < MaxFingers; ++i) {
    if (!_fingerDown[i]) continue;
    _fingerDown[i] = false;
    sample.position = _fingerPosition[i];
    sample.pointerId = static_cast<int>(i);
    sample.kind = PointerKind::Touch;
    return sample;
  }
  return std::nullopt;
}

}  // namespace Engine
