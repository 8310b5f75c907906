#include "game/tutorials/TutorialBase.h"

#include "coroutine/CoroutineController.h"
#include "engine/core/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/input/InputController.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void TutorialBase::Animate(Action onComplete, const std::string& text, float speedMultiplier) {
  _isClicked = false;
  gameObject().SetActive(true);
  _speedMultiplier = speedMultiplier;
  if (!text.empty() && Text) Text->SetText(text);

  Engine::Ref<TutorialBase> self(this);
  ZelkoCoroutine::CoroutineController::DoAfterCondition(
      // A hint destroyed with its level ends the wait too, without a completion.
      [self] { return !self || self->_isClicked; },
      [self, onComplete = std::move(onComplete)] {
        if (!self) return;
        self->gameObject().SetActive(false);
        if (Engine::RectTransform* hand = self->HandImage.Get()) Engine::Tweens::Kill(*hand, true);
        if (onComplete) onComplete();
      });
}

void TutorialBase::OnFinish() {
  _isClicked = true;
}

bool TutorialBase::CanBeObeyed() const {
  return true;
}

bool TutorialBase::InputControllerExists() {
  // The controller lives on the catcher, which is hidden while input is switched off; its events
  // still flow then, so an inactive one counts.
  return Engine::FindObjectOfType<InputController>(true) != nullptr;
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
