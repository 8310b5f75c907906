#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

// Turns the platform's pointer samples into UI events, for one finger (a mouse acts as one). It is a
// Behaviour: put one in the scene. While enabled it drains PointerInput in the Input phase of every
// frame; with several enabled, the most recently enabled one of the current context works and the
// others wait (Current()).
//
// Per press, on the topmost raycast target under the finger (see RaycastAll):
//   enter (the hit object and its ancestors) -> down (first IPointerDownHandler up the parent chain)
//   -> begin drag, once the finger is DragThreshold() pixels or more from where it went down (first
//   IDragHandler up the chain, decided at the press) -> drag on that move and every later one
//   -> up (to the object that took the down) -> click (to the first IPointerClickHandler up the chain
//   from the pressed object, if the release is over an object whose chain gives the same one) -> end
//   drag (only if a drag began) -> exit (a finger leaves with its press).
// The object taking the press is the down handler, else the click handler. A drag that starts on an
// object other than the one that took the press ends that press at once (up, and no click). A release
// at a new position moves there first; a second press of the same finger without a release ends the
// first without a click; other fingers are ignored while one is down. Samples are processed in order,
// so a press and release within one frame still make a click. Disabling the event system forgets the
// press without further events.
class EventSystem : public Behaviour {
 public:
  static constexpr int DefaultDragThreshold = 10;

  // The event system that receives input now (for the current context), or null.
  static EventSystem* Current();

  // In screen pixels, not scaled by dpi, as the handlers' positions are; negative counts as 0.
  int DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

  // Every raycast target under the screen point, topmost first: higher canvas sorting order first,
  // then the later drawn (a child over its parent, a later sibling over an earlier one, a later
  // layer of the same order over an earlier one).
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // The topmost one (an invalid result when nothing is hit).
  RaycastResult Raycast(Vector2 screenPoint) const;

  // Processes one sample now (the Input phase does this for every queued one).
  void Process(const PointerEvent& event);
  // Drains PointerInput and processes its samples, if this is the current event system.
  void ProcessPending();

  // The live record of the finger while it is down, else null.
  const PointerEventData* CurrentPointer() const { return _pointer.pressed ? &_pointer : nullptr; }
  // Whether the pointer is over a raycast target (entered objects).
  bool IsPointerOverGameObject() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Press(const PointerEvent& event);
  void MoveTo(Vector2 position);
  void ProcessDrag();
  void Release(bool click);
  void UpdateHover(GameObject* target);

  int _dragThreshold = DefaultDragThreshold;
  PointerEventData _pointer;
  std::vector<Ref<GameObject>> _hovered;  // the entered object and its ancestors, nearest first
  uint64_t _hook = 0;
};

}  // namespace Engine
