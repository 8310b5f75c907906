#pragma once

#include "engine/core/Event.h"

namespace Engine {

// The display the game is drawn on, in physical pixels. The platform sets it at start and whenever
// the window or orientation changes; canvases and scalers follow through Changed. The headless
// default is a 9:19.5 phone: 1080 x 2340 at 440 dpi.
class Screen {
 public:
  static constexpr int DefaultWidth = 1080;
  static constexpr int DefaultHeight = 2340;
  static constexpr float DefaultDpi = 440.0f;

  static int Width() { return _width; }
  static int Height() { return _height; }
  static float Dpi() { return _dpi; }

  // Sizes of zero or below are refused with an error; a change raises Changed.
  static void SetResolution(int width, int height);
  // A non-finite or non-positive dpi is refused with an error; a change raises Changed.
  static void SetDpi(float dpi);
  // Back to the headless defaults (raises Changed when that changes anything).
  static void Reset();

  static Event<> Changed;

 private:
  static inline int _width = DefaultWidth;
  static inline int _height = DefaultHeight;
  static inline float _dpi = DefaultDpi;
};

}  // namespace Engine
