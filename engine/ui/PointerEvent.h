#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up, Cancel };
// A finger, or a mouse that acts as one (a mouse also hovers while no button is held).
enum class PointerKind { Touch, Mouse };
enum class InputButton { Left, Right, Middle };

// One raw pointer sample from the platform, in screen pixels with the origin at the bottom left.
// Cancel ends a press without a click (the system took the touch away).
struct PointerEvent {
  PointerPhase phase = PointerPhase::Move;
  Vector2 position;
  int pointerId = 0;  // finger index; mice use -1
  PointerKind kind = PointerKind::Touch;
  InputButton button = InputButton::Left;
};

}  // namespace Engine
