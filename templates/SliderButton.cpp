/*
 * Moves the switch between on and off. Initialize and SwitchState record the state and hand it to
 * SetState, which raises the events first and then places or slides the knobs and the fill.
 */
#include "templates/SliderButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Game::ZelkoTemplates::UI {

void SliderButton::Initialize(bool isEnabled) {
  // Written before SetState, so a handler that asks IsEnabled() during the events gets the new
  // state.
  _isEnabled = isEnabled;
  SetState(isEnabled, true);
}

void SliderButton::SwitchState() {
  _isEnabled = !_isEnabled;
  SetState(_isEnabled, false);
}

void SliderButton::OnPointerClick(Engine::PointerEventData&) {
  SwitchState();
}

void SliderButton::SetState(bool isEnabled, bool instant) {
  IsOpened(isEnabled);
  Engine::Transform* target = (isEnabled ? enabledPosition : disabledPosition).Get();
  const float fill = isEnabled ? 1.0f : 0.0f;
  // Both knobs go to the same x, though one is hidden. At the next switch the other knob appears
  // where the visible one stood and slides from there.
  for (Engine::Transform* knob : {enabledKnob.Get(), disabledKnob.Get()}) {
    if (!knob || !target) continue;
    // A new slide replaces one still running on the same knob.
    Engine::Tweens::Kill(knob);
    if (instant) {
      Engine::Vector3 p = knob->Position();
      knob->SetPosition(Engine::Vector3(target->Position().x, p.y, p.z));
    } else {
      Engine::Tweens::MoveX(*knob, target->Position().x, KnobDuration);
    }
  }
  if (Engine::Image* image = activeImage.Get()) {
    // Ends a running fill, which would otherwise go on changing the amount set below.
    Engine::Tweens::Kill(image);
    if (instant) {
      image->SetFillAmount(fill);
    } else {
      Engine::Tweens::FillAmount(*image, fill, FillDuration);
    }
  }
}

// Despite its name this sets: it shows the knob for the state and raises the events.
void SliderButton::IsOpened(bool status) {
  if (enabledKnob) enabledKnob->gameObject().SetActive(status);
  if (disabledKnob) disabledKnob->gameObject().SetActive(!status);
  OnClick.Raise();
  if (status) {
    OnSwitchedOn.Raise();
  } else {
    OnSwitchedOff.Raise();
  }
}

}  // namespace Game::ZelkoTemplates::UI
