/*
 * Shows one league's cup by switching its four images on and off. SetState hides all of them first
 * and then enables just those of the new state, so its result does not depend on the state before.
 */
#include "leaderboard/LeaderboardLeagueIndicatorElement.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

namespace {

// An empty reference is skipped, so SetState also works on a cup that has no images yet or lacks
// one of them.
void Show(const Engine::Ref<Engine::Image>& image, bool shown) {
  if (image) image->SetEnabled(shown);
}

}  // namespace

void LeaderboardLeagueIndicatorElement::SetImages(Engine::Image* background, Engine::Image* outerFrame,
                                                  Engine::Image* disabledCupImage,
                                                  Engine::Image* enabledCupImage) {
  _background = background;
  _outerFrame = outerFrame;
  _disabledCupImage = disabledCupImage;
  _enabledCupImage = enabledCupImage;
}

void LeaderboardLeagueIndicatorElement::SetState(LeagueIndicatorState state) {
  // Going from Current to Passed, for example, drops the background and the frame while the
  // enabled cup comes back on.
  Show(_background, false);
  Show(_outerFrame, false);
  Show(_disabledCupImage, false);
  Show(_enabledCupImage, false);
  switch (state) {
    case LeagueIndicatorState::Passed:
      Show(_enabledCupImage, true);
      break;
    case LeagueIndicatorState::Current:
      Show(_background, true);
      Show(_enabledCupImage, true);
      Show(_outerFrame, true);
      break;
    case LeagueIndicatorState::Locked:
      Show(_disabledCupImage, true);
      break;
  }
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
