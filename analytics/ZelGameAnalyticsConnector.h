#pragma once

#include <memory>
#include <string>

#include "analytics/GameAnalyticsSdk.h"
#include "analytics/ZelAnalyticsConnectorBase.h"

namespace ZelkoAnalytics {

// Forwards reports as GameAnalytics design events. The SDK starts, and events go out, only once the
// backend client has a player id (ZelTq::DoAfterInitialized): events reported before that are held and
// sent in order then.
class ZelGameAnalyticsConnector : public ZelAnalyticsConnectorBase {
 public:
  static constexpr size_t MaxHierarchyParameters = 4;

  std::string ConnectorName() const override { return "Game Analytics"; }
  void InitializeConnector() override;
  void Report(const std::string& eventName, std::optional<float> valueToSum,
              const std::optional<Parameters>& parameters) override;

  // The design event's id: the name, then ":" key "_" value for each of the first four parameters in
  // their order ("Test Event 1:TestKey1_TestValue1:TestKey2_33").
  static std::string MapDictionaryToHierarchyString(const std::string& eventName,
                                                    const std::optional<Parameters>& parameters);

  // The SDK the connectors call: the local stand-in unless one is set.
  static std::shared_ptr<GameAnalyticsSdk> Sdk();
  static void SetSdk(std::shared_ptr<GameAnalyticsSdk> sdk);
  // Back to a fresh local stand-in (registered with StaticFacades).
  static void ResetStaticState();
};

}  // namespace ZelkoAnalytics
