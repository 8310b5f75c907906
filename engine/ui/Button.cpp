/*
 * Combines three independent flags, set by pointer handlers and SetInteractable, into one
 * selection state and a guarded click. State() derives its answer on each call, so nothing has to
 * be refreshed when a canvas group above changes.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Button::IsInteractable() const {
  return _interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

SelectionState Button::State() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown && _pointerInside) return SelectionState::Pressed;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Raise();
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Recorded even while not interactable; State() tests that first, so the button shows Disabled
  // until it is allowed again.
  _pointerDown = true;
}

void Button::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  _pointerDown = false;
}

void Button::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
}

void Button::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::OnDisable() {
  // Otherwise a button disabled while held would come back Pressed.
  _pointerInside = false;
  _pointerDown = false;
}

}  // namespace Engine
