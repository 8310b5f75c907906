/*
 * Shows a random word with two chained scale tweens: up from zero, then, after a hold, back to
 * zero, when the object is hidden. _successWordTween holds whichever half is current, so
 * ShootRandomWord can cut the previous word short at either stage before it starts its own.
 */
#include "game/ui/SuccessWordsElement.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Views::Elements {

void SuccessWordsElement::Start() {
  if (Engine::Text* word = _successWord.Get()) word->gameObject().SetActive(false);
}

void SuccessWordsElement::ShootRandomWord(Callback onStartAction, Callback onCompleteAction) {
  Engine::Text* word = _successWord.Get();
  // Without a label or words neither callback runs.
  if (word == nullptr || _successWords.empty()) return;
  // The upper bound is exclusive: the five default words give 0 to 4.
  const int index = Engine::Random::Range(0, static_cast<int>(_successWords.size()));
  word->SetText(_successWords[static_cast<size_t>(index)]);

  Engine::Transform& target = word->transform();
  // Zeroed before the object is activated, so the word does not show at its old size first.
  target.SetLocalScale(Engine::Vector3::Zero());
  word->gameObject().SetActive(true);
  _successWordTween.Kill();
  // Also ends tweens on this transform that the handle does not hold, which would compete for the
  // same scale.
  Engine::Tweens::Kill(target);

  Engine::Ref<SuccessWordsElement> self(this);
  Engine::Ref<Engine::Text> label(word);
  _successWordTween = Engine::Tweens::Scale(target, 1.0f, PopSeconds)
                          .SetEase(Engine::Ease::OutBack)
                          .OnStart([onStartAction] {
                            if (onStartAction) onStartAction();
                          })
                          .OnComplete([self, label, onCompleteAction] {
                            if (!self || !label) return;
                            self->_successWordTween =
                                Engine::Tweens::Scale(label->transform(), 0.0f, PopSeconds)
                                    .SetEase(Engine::Ease::InBack)
                                    .SetDelay(HoldSeconds)
                                    .OnComplete([label, onCompleteAction] {
                                      if (onCompleteAction) onCompleteAction();
                                      if (label) label->gameObject().SetActive(false);
                                    });
                          });
}

}  // namespace Game::Scripts::Views::Elements
