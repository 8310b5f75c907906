#pragma once

#include <string>

#include "analytics/GameAnalyticsSdk.h"

namespace ZelkoAnalytics {

// The GameAnalytics SDK's stand-in: sends nothing anywhere and records every call through
// Engine::SdkCalls as service "game-analytics". A design event records whether the SDK was
// initialised by then, since the real one does not send events before it is.
class LocalGameAnalyticsSdk : public GameAnalyticsSdk {
 public:
  void SetCustomId(const std::string& customId) override;
  void Initialize() override;
  void NewDesignEvent(const std::string& eventId) override;

  bool IsInitialized() const { return _initialized; }

 private:
  bool _initialized = false;
};

}  // namespace ZelkoAnalytics
