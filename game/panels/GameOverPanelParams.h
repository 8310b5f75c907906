#pragma once

#include <functional>
#include <memory>

#include "game/panels/GameContentTypes.h"
#include "navigation/PanelParams.h"

namespace Game::Scripts::Views::Panels {

// What the game-over panel is opened with: the outcome, the coins earned (-1 lets the panel draw an
// amount itself) and the continuation to run once its coin flight has finished.
class GameOverPanelParams : public ZelkoNavigation::PanelParams {
 public:
  using Callback = std::function<void()>;

  GameOverPanelParams(bool isSuccess, int earnedCoin, Callback onCompleted)
      : PanelParams(CpiTemplate::Game::Scripts::GameContentTypes::GameOverPanel),
        IsSuccess(isSuccess),
        EarnedCoin(earnedCoin),
        OnCompleted(std::move(onCompleted)) {}

  bool IsSuccess;
  int EarnedCoin;
  Callback OnCompleted;

  std::shared_ptr<ZelkoNavigation::PanelParams> CreateShallowCopy() const override {
    return std::make_shared<GameOverPanelParams>(*this);
  }
};

}  // namespace Game::Scripts::Views::Panels
