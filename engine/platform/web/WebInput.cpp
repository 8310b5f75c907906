/*
 * Scales page positions to drawable pixels and passes them to the press tracker, which decides
 * whether a pointer sample results. SetSizes must follow the canvas's layout, as every conversion
 * uses its last values.
 */
#include "engine/platform/web/WebInput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void WebInput::SetSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
  // Sizes fall back to 1, so ToPixels never divides by zero.
  _cssWidth = std::isfinite(cssWidth) && cssWidth > 0.0 ? cssWidth : 1.0;
  _cssHeight = std::isfinite(cssHeight) && cssHeight > 0.0 ? cssHeight : 1.0;
  _pixelWidth = static_cast<float>(std::max(pixelWidth, 1));
  _pixelHeight = static_cast<float>(std::max(pixelHeight, 1));
}

Vector2 WebInput::ToPixels(double x, double y) const {
  const float px = static_cast<float>(x / _cssWidth) * _pixelWidth;
  const float py = static_cast<float>(y / _cssHeight) * _pixelHeight;
  // Flips y: on a 400x300 CSS canvas with an 800x600 buffer, (100, 50) becomes (200, 500).
  return {px, _pixelHeight - py};
}

std::optional<Vector2> WebInput::Position(double x, double y) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return ToPixels(x, y);
}

std::optional<PointerEvent> WebInput::Touch(long identifier, PointerPhase phase, double x, double y) {
  // A non-finite position still reaches the tracker, as an empty one, whereas MouseMove drops the
  // event.
  return _presses.Finger(identifier, phase, Position(x, y));
}

std::optional<PointerEvent> WebInput::MouseButton(int button, bool down, double x, double y) {
  if (button != 0) return std::nullopt;
  return _presses.MouseButton(down, Position(x, y));
}

std::optional<PointerEvent> WebInput::MouseMove(double x, double y) {
  std::optional<Vector2> at = Position(x, y);
  if (!at) return std::nullopt;
  return _presses.MouseMove(*at);
}

std::optional<PointerEvent> WebInput::CancelPress() {
  return _presses.CancelPress();
}

}  // namespace Engine
