#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/tutorials/TutorialController.h"

namespace App {

// The in-level hints under a screen-space canvas: "Tutorials" with the TutorialController and one
// inactive hint object per kind, each a full-screen rectangle with its hand and its text (neither
// catches touches, so the catcher below still gets them):
//   Tap   -> "TapHint"   (TapTutorial: the hand pulses over the lower middle of the screen)
//   Drag  -> "DragHint"  (DragTutorial: the hand pulls back from the middle, as a drag to aim does)
//   Hold  -> "HoldHint"  (HoldTutorial, with its circle under the finger)
//   Swipe -> "SwipeHint" (a second DragTutorial whose hand swipes sideways, as bending the punch does)
class TutorialHints {
 public:
  // The hints' texts hang this far under the top of the screen (reference units): under the level's
  // title, clear of the upgrade cards at the bottom on every portrait screen; and in landscape.
  static constexpr float TextFromTop = -400.0f;
  static constexpr float LandscapeTextFromTop = -230.0f;

  TutorialHints() = delete;

  static CpiTemplate::Game::Scripts::Tutorials::TutorialController& Build(Engine::Scene& scene,
                                                                          Engine::Transform& canvas);
};

}  // namespace App
