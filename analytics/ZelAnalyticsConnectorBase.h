#pragma once

#include <optional>
#include <string>

#include "engine/core/Connection.h"
#include "utils/JsonObject.h"
#include "utils/ZelLog.h"

namespace ZelkoAnalytics {

// One analytics service's side of the fan-out. A connector initialises when the controller raises
// AnalyticsControllerInitialized and from then on forwards every ReportSent in its service's form.
// Its subscriptions end with it.
class ZelAnalyticsConnectorBase {
 public:
  using Parameters = ZelkoUtils::JsonObject;

  // Subscribes InitializeConnector to the controller's AnalyticsControllerInitialized.
  ZelAnalyticsConnectorBase();
  virtual ~ZelAnalyticsConnectorBase() = default;
  ZelAnalyticsConnectorBase(const ZelAnalyticsConnectorBase&) = delete;
  ZelAnalyticsConnectorBase& operator=(const ZelAnalyticsConnectorBase&) = delete;

  virtual std::string ConnectorName() const = 0;
  // Starts listening to ReportSent.
  virtual void InitializeConnector();
  // Only logs; a service's connector adds the sending.
  virtual void Report(const std::string& eventName, std::optional<float> valueToSum,
                      const std::optional<Parameters>& parameters);

  bool IsListening() const { return _reportSent.Connected(); }

 protected:
  // Shared by every connector.
  static ZelkoLog::ZelLog& zelLog();

 private:
  Engine::Connection _initialized;
  Engine::Connection _reportSent;
};

}  // namespace ZelkoAnalytics
