#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "leaderboard/LeagueIndicatorState.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

// One league's cup above the table: locked, current (framed, on a background) or passed.
class LeaderboardLeagueIndicatorElement : public Engine::Behaviour {
 public:
  // A label for whoever lays the cups out; nothing reads it.
  std::string LeagueName;

  void SetImages(Engine::Image* background, Engine::Image* outerFrame, Engine::Image* disabledCupImage,
                 Engine::Image* enabledCupImage);
  Engine::Image* Background() const { return _background.Get(); }
  Engine::Image* OuterFrame() const { return _outerFrame.Get(); }
  Engine::Image* DisabledCupImage() const { return _disabledCupImage.Get(); }
  Engine::Image* EnabledCupImage() const { return _enabledCupImage.Get(); }

  void SetState(LeagueIndicatorState state);

 private:
  Engine::Ref<Engine::Image> _background;
  Engine::Ref<Engine::Image> _outerFrame;
  Engine::Ref<Engine::Image> _disabledCupImage;
  Engine::Ref<Engine::Image> _enabledCupImage;
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
