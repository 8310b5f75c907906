/*
 * Joins a connector to the controller in two steps: the constructor subscribes to the start event,
 * and handling that event subscribes to the reports. A connector therefore has to exist before the
 * controller raises its start event.
 */
#include "analytics/ZelAnalyticsConnectorBase.h"

#include "analytics/ZelAnalyticsController.h"

namespace ZelkoAnalytics {

ZelAnalyticsConnectorBase::ZelAnalyticsConnectorBase() {
  // The lambda runs after construction, so the virtual call reaches the service's own override.
  // Called directly from this constructor, it would reach only the base version.
  _initialized =
      ZelAnalyticsController::AnalyticsControllerInitialized.Subscribe([this] { InitializeConnector(); });
}

ZelkoLog::ZelLog& ZelAnalyticsConnectorBase::zelLog() {
  static ZelkoLog::ZelLog log("ZelAnalyticsConnectorBase", ZelkoLog::DebugLevels::Debug);
  return log;
}

void ZelAnalyticsConnectorBase::InitializeConnector() {
  zelLog().Debug("Connector for " + ConnectorName() + " initializing.");
  _reportSent = ZelAnalyticsController::ReportSent.Subscribe(
      [this](const std::string& eventName, std::optional<float> valueToSum,
             const std::optional<Parameters>& parameters) { Report(eventName, valueToSum, parameters); });
  zelLog().Debug(ConnectorName() + " Connector listening...");
}

void ZelAnalyticsConnectorBase::Report(const std::string&, std::optional<float>,
                                       const std::optional<Parameters>&) {
  zelLog().Debug("Trying to send custom event report with " + ConnectorName());
}

}  // namespace ZelkoAnalytics
