#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "analytics/ZelAnalyticsConnectorBase.h"

namespace ZelkoAnalytics {

// Forwards every report at once as a custom event of the engine's analytics service; silent for the
// whole run when the project has that service switched off.
class ZelEngineAnalyticsConnector : public ZelAnalyticsConnectorBase {
 public:
  std::string ConnectorName() const override { return "Engine Analytics"; }
  void InitializeConnector() override;
  void Report(const std::string& eventName, std::optional<float> valueToSum,
              const std::optional<Parameters>& parameters) override;

  // The parameters as the engine's service takes them: a JSON object, members in their order.
  static nlohmann::ordered_json ToJson(const Parameters& parameters);
};

}  // namespace ZelkoAnalytics
