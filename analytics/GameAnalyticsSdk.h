#pragma once

#include <string>

namespace ZelkoAnalytics {

// The calls the game makes of the GameAnalytics SDK, so a real binding or the local stand-in
// (LocalGameAnalyticsSdk) can sit behind them.
class GameAnalyticsSdk {
 public:
  virtual ~GameAnalyticsSdk() = default;

  virtual void SetCustomId(const std::string& customId) = 0;
  virtual void Initialize() = 0;
  // A design event: its id only, no value.
  virtual void NewDesignEvent(const std::string& eventId) = 0;
};

}  // namespace ZelkoAnalytics
