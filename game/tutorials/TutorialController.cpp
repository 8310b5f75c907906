/*
 * Starts one hint at a time and holds it in _activeTutorial until its completion callback clears
 * the slot. Stopping only marks the hint finished, so the slot stays taken until the hint has
 * hidden itself.
 */
#include "game/tutorials/TutorialController.h"

#include "engine/log/Debug.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

bool TutorialController::Play(TutorialType type, Action onComplete, const std::string& text,
                              float speedMultiplier) {
  if (_activeTutorial) {
    Engine::Debug::LogError("There is a tutorial which is currently running!");
    return false;
  }
  std::optional<Engine::Ref<TutorialBase>> found = _tutorialDictionary.TryGetValue(type);
  // A type with no entry and an entry whose object is unset both end up as null here.
  TutorialBase* tutorial = found ? found->Get() : nullptr;
  if (tutorial == nullptr) {
    Engine::Debug::LogError("There is not a tutorial with type: type");
    return false;
  }
  if (!tutorial->CanBeObeyed()) {
    Engine::Debug::LogError("The tutorial cannot be obeyed: there is no input controller in the scene.");
    return false;
  }
  _activeTutorial = tutorial;
  Engine::Ref<TutorialController> self(this);
  tutorial->Animate(
      [self, onComplete = std::move(onComplete)] {
        // The slot is cleared before the caller's callback runs, so that callback can play the
        // next hint straight away.
        if (self) self->_activeTutorial = nullptr;
        if (onComplete) onComplete();
      },
      text, speedMultiplier);
  return true;
}

void TutorialController::StopActiveTutorial() {
  if (TutorialBase* active = _activeTutorial.Get()) {
    active->OnFinish();
  } else {
    Engine::Debug::LogWarning("There is not an active tutorial!");
  }
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
