/*
 * Drives a combo label through its text, its colour and the scale of its transform. Awake records
 * the resting scale that the show and pulse tweens return to, and each new animation first kills
 * the one running.
 */
#include "game/ui/ComboTextElement.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Views::Elements {

void ComboTextElement::Awake() {
  _initialScale = transform().LocalScale();
}

void ComboTextElement::SetTextData(const CpiTemplate::Game::Scripts::Models::ComboTextData& comboTextData,
                                   int comboCount) {
  Engine::Text* text = _text.Get();
  if (text == nullptr) return;
  text->SetText("<size=60>x" + std::to_string(comboCount) + "</size>\r\n" + comboTextData.Text);
  text->SetColor(comboTextData.Color);
}

void ComboTextElement::Toggle(bool toggle) {
  Engine::Tweens::Kill(transform());
  if (toggle) {
    Engine::Tweens::Scale(transform(), _initialScale, ToggleSeconds).SetEase(Engine::Ease::OutBounce);
  } else {
    Engine::Tweens::Scale(transform(), 0.0f, ToggleSeconds);
  }
}

void ComboTextElement::AnimateContinuousCombo() {
  // Without the kill, a show or hide still running would write the same scale as the pulse.
  Engine::Tweens::Kill(transform());
  Engine::Ref<ComboTextElement> self(this);
  // From a resting scale of 1 the label grows to 1.35; the way back is a second tween, started
  // only if the element still exists.
  Engine::Tweens::Scale(transform(), _initialScale * PulseScale, PulseSeconds).OnComplete([self] {
    if (self) Engine::Tweens::Scale(self->transform(), self->_initialScale, PulseSeconds);
  });
}

}  // namespace Game::Scripts::Views::Elements
