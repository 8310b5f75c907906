#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/SupportedAnalyticsTools.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "utils/JsonObject.h"
#include "utils/ZelLog.h"

namespace ZelkoAnalytics {

class ZelAnalyticsConnectorBase;

// The one reporting entry to the analytics services. Report raises ReportSent; one connector per
// service listens to it and forwards the event in that service's form. The controller itself
// reports "FirstOpen" (once the backend client has a player id, in the install's first session) and
// "FirstLevelCompleted" (once per install). A scene object that survives scene loads; its state
// but the connectors is static.
class ZelAnalyticsController : public Engine::Behaviour {
 public:
  // Names in the order they were set, values of any JSON kind (an integer, a text ...).
  using Parameters = ZelkoUtils::JsonObject;

  static constexpr const char* FirstLevelCompletedKey = "tqFirstLevelCompleted";
  // Where an older installation kept its own first-level flag; read only.
  static constexpr const char* OlderFirstLevelCompletedKey = "facebookFirstLevelCompleted";

  static inline Engine::Event<const std::string&, std::optional<float>, const std::optional<Parameters>&>
      ReportSent;
  static inline Engine::Event<> AnalyticsControllerInitialized;

  ZelAnalyticsController();
  ~ZelAnalyticsController() override;

  // Raises ReportSent when anyone listens; otherwise the event is lost. `parameters` may be absent,
  // which is not the same as present and empty.
  static void Report(const std::string& eventName, std::optional<float> valueToSum = std::nullopt,
                     const std::optional<Parameters>& parameters = std::nullopt);
  // Reports "FirstLevelCompleted" unless this install already did; the flag is stored first.
  static void ReportFirstLevelCompleted();

  // The stored flag under FirstLevelCompletedKey: true exactly when it holds the integer 1.
  static bool FirstLevelCompleted();
  static void SetFirstLevelCompleted(bool value);

  // The connector of a service, or null before the controller woke.
  ZelAnalyticsConnectorBase* Connector(SupportedAnalyticsTools tool) const;

  // No listeners on the two events (registered with StaticFacades).
  static void ResetStaticState();

 protected:
  void Awake() override;

 private:
  void CreateConnectors();
  void Initialize();

  static ZelkoLog::ZelLog& Log();

  // In creation order: the engine's service first, so its connector initialises and reports first.
  std::vector<std::pair<SupportedAnalyticsTools, std::unique_ptr<ZelAnalyticsConnectorBase>>>
      _zelkoAnalyticsConnectors;
};

}  // namespace ZelkoAnalytics
