#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

// The pointer record handed to every handler: the event system's one live record of the finger,
// updated in place from press to release. Positions are screen pixels; delta is the movement since
// the previous callback. A handler may clear eligibleForClick to cancel the click.
struct PointerEventData {
  int pointerId = 0;
  InputButton button = InputButton::Left;
  PointerKind kind = PointerKind::Touch;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;

  Ref<GameObject> pointerEnter;     // the object under the pointer (the hit graphic's)
  Ref<GameObject> pointerPress;     // the object that took the press (down handler, else click handler)
  Ref<GameObject> rawPointerPress;  // the object hit by the press
  Ref<GameObject> pointerClick;     // the click handler chosen at the press
  Ref<GameObject> pointerDrag;      // the object that takes drag events
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
};

}  // namespace Engine
