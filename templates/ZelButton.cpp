/*
 * Builds a click from separate pointer events: a press must begin on an interactable button and be
 * released before the pointer leaves it.
 */
#include "templates/ZelButton.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Game::ZelkoTemplates::UI {

void ZelButton::ScaleTo(float scale) {
  Engine::Transform& t = transform();
  // Ends the previous scaling, so a quick press and release do not pull the size both ways.
  Engine::Tweens::Kill(&t);
  Engine::Tweens::Scale(t, scale, ScaleDuration);
}

void ZelButton::OnPointerDown(Engine::PointerEventData&) {
  if (!IsInteractable()) return;
  _isPressed = true;
  ScaleTo(PressedScale);
}

void ZelButton::OnPointerUp(Engine::PointerEventData&) {
  if (_isPressed && _isTargeted) {
    Press();
    EndInteraction();
  }
}

void ZelButton::OnPointerEnter(Engine::PointerEventData&) {
  _isTargeted = true;
}

// Leaving cancels the press; coming back with the pointer still down does not restore it.
void ZelButton::OnPointerExit(Engine::PointerEventData&) {
  _isTargeted = false;
  EndInteraction();
}

void ZelButton::OnPointerClick(Engine::PointerEventData&) {}

void ZelButton::EndInteraction() {
  _isPressed = false;
  ScaleTo(1.0f);
}

}  // namespace Game::ZelkoTemplates::UI
