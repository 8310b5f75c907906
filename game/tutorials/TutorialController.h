#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/tutorials/TutorialBase.h"
#include "game/tutorials/TutorialDictionary.h"
#include "game/tutorials/TutorialType.h"
#include "utils/SingletonBehaviour.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// Plays the in-level hints, at most one at a time.
class TutorialController : public ZelkoUtils::SingletonBehaviour<TutorialController> {
 public:
  using Action = std::function<void()>;

  // Scene data: the hint object of each type.
  TutorialDictionary& Tutorials() { return _tutorialDictionary; }

  // Shows the hint of that type; onComplete runs once it has been obeyed (or stopped) and has hidden
  // itself. Refused, with an error in the log and onComplete never called, while another hint shows,
  // when the type has no hint object, or when the player could not obey it (no input controller).
  // True when the hint now shows, so a caller can fall back to doing without it.
  bool Play(TutorialType type, Action onComplete, const std::string& text, float speedMultiplier);
  // Stops the hint that shows (it hides on the next frame and completes); a warning when none does.
  void StopActiveTutorial();

  // The hint that shows now, or null.
  TutorialBase* ActiveTutorial() const { return _activeTutorial.Get(); }

 protected:
  void OnAwake() override {}

 private:
  TutorialDictionary _tutorialDictionary;
  Engine::Ref<TutorialBase> _activeTutorial;
};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
