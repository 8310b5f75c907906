#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tq/attribution/AppsFlyerConversionListener.h"

namespace ZelkoTQAppsFlyer {

// The calls the game makes of the AppsFlyer attribution SDK, so a real binding or the local stand-in
// (LocalAppsFlyerSdk) can sit behind them. Callback texts are read by the game itself, with its own
// depth-limited reader.
class AppsFlyerSdk {
 public:
  // An in-app event's values, in their order.
  using EventValues = std::vector<std::pair<std::string, std::string>>;

  virtual ~AppsFlyerSdk() = default;

  virtual void SetIsDebug(bool isDebug) = 0;
  virtual void StartAdRevenue() = 0;
  virtual void SetCustomerUserId(const std::string& customerUserId) = 0;
  virtual void SetCollectAndroidId(bool collect) = 0;
  // The SDK keeps the listener only as long as its owner does.
  virtual void InitSdk(const std::string& devKey, const std::string& appId,
                       std::weak_ptr<AppsFlyerConversionListener> listener) = 0;
  virtual void StartSdk() = 0;
  // The SDK's own id of this install.
  virtual std::string GetAppsFlyerId() = 0;
  virtual void SendEvent(const std::string& eventName, const std::optional<EventValues>& eventValues) = 0;
};

}  // namespace ZelkoTQAppsFlyer
