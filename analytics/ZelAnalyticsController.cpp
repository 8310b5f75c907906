/*
 * Creates the connectors, starts them through one static event and hands them reports through
 * another. Awake has to create them before Initialize raises the start event, because they
 * subscribe to it in their constructors. As the events are static, callers can report without
 * holding a controller, while the connectors themselves belong to the instance. The first-level
 * flag is kept in Prefs, not in a member.
 */
#include "analytics/ZelAnalyticsController.h"

#include "analytics/ZelAnalyticsConnectorBase.h"
#include "analytics/ZelEngineAnalyticsConnector.h"
#include "analytics/ZelGameAnalyticsConnector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "engine/storage/Prefs.h"
#include "tq/ZelTq.h"

namespace ZelkoAnalytics {

using Engine::Prefs;
using ZelkoTQ::ZelTq;

// Defaulted here and not in the header, which only forward-declares the connector base: destroying
// the unique_ptr elements needs the complete type.
ZelAnalyticsController::ZelAnalyticsController() = default;
ZelAnalyticsController::~ZelAnalyticsController() = default;

ZelkoLog::ZelLog& ZelAnalyticsController::Log() {
  static ZelkoLog::ZelLog log("ZelAnalyticsController", ZelkoLog::DebugLevels::Debug);
  return log;
}

void ZelAnalyticsController::Awake() {
  Engine::DontDestroyOnLoad(gameObject());
  CreateConnectors();
  Initialize();
}

void ZelAnalyticsController::CreateConnectors() {
  _zelkoAnalyticsConnectors.emplace_back(SupportedAnalyticsTools::EngineAnalytics,
                                         std::make_unique<ZelEngineAnalyticsConnector>());
  _zelkoAnalyticsConnectors.emplace_back(SupportedAnalyticsTools::GameAnalytics,
                                         std::make_unique<ZelGameAnalyticsConnector>());
}

void ZelAnalyticsController::Initialize() {
  Log().Debug("Initializing the controller.");
  // Only the older key's presence counts, not its value. The key is left in place, so this writes
  // the same 1 again whenever a controller wakes.
  if (Prefs::HasKey(OlderFirstLevelCompletedKey)) {
    Log().Debug("Replacing facebook level completed key.");
    SetFirstLevelCompleted(true);
  }
  ZelTq::DoAfterInitialized([] {
    const ZelkoTQ::ZelTqConfig* config = ZelTq::Config();
    // A null config counts as not being the first session, so nothing is reported then.
    if (config && config->IsFirstSession()) Report("FirstOpen");
  });
  AnalyticsControllerInitialized.Raise();
}

void ZelAnalyticsController::Report(const std::string& eventName, std::optional<float> valueToSum,
                                    const std::optional<Parameters>& parameters) {
  if (ReportSent.HasSubscribers()) ReportSent.Raise(eventName, valueToSum, parameters);
}

void ZelAnalyticsController::ReportFirstLevelCompleted() {
  if (FirstLevelCompleted()) return;
  // With the flag set before the report, a listener that calls back into this method returns at
  // the check above and the event is not raised twice.
  SetFirstLevelCompleted(true);
  Report("FirstLevelCompleted");
}

bool ZelAnalyticsController::FirstLevelCompleted() {
  // A missing key reads as 0, so a new install counts as not completed; a stored 2 would also give
  // false.
  return Prefs::GetInt(FirstLevelCompletedKey, 0) == 1;
}

void ZelAnalyticsController::SetFirstLevelCompleted(bool value) {
  Prefs::SetInt(FirstLevelCompletedKey, value ? 1 : 0);
}

ZelAnalyticsConnectorBase* ZelAnalyticsController::Connector(SupportedAnalyticsTools tool) const {
  for (const auto& [key, connector] : _zelkoAnalyticsConnectors) {
    if (key == tool) return connector.get();
  }
  return nullptr;
}

void ZelAnalyticsController::ResetStaticState() {
  ReportSent.Clear();
  AnalyticsControllerInitialized.Clear();
}

namespace {
const Engine::StaticFacades::Registrar registrar("ZelAnalyticsController",
                                                 [] { ZelAnalyticsController::ResetStaticState(); });
}  // namespace

}  // namespace ZelkoAnalytics
