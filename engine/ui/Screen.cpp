#include "engine/ui/Screen.h"

#include <cmath>
#include <string>

#include "engine/log/Debug.h"

namespace Engine {

Event<> Screen::Changed;

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen: refused the resolution " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  Changed.Raise();
}

void Screen::SetDpi(float dpi) {
  if (!std::isfinite(dpi) || dpi <= 0.0f) {
    Debug::LogError("Screen: refused the dpi " + std::to_string(dpi));
    return;
  }
  if (dpi == _dpi) return;
  _dpi = dpi;
  Changed.Raise();
}

void Screen::Reset() {
  bool changed = _width != DefaultWidth || _height != DefaultHeight || _dpi != DefaultDpi;
  _width = DefaultWidth;
  _height = DefaultHeight;
  _dpi = DefaultDpi;
  if (changed) Changed.Raise();
}

}  // namespace Engine
