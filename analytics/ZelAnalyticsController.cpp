#include "analytics/ZelAnalyticsController.h"

#include "engine/log/Debug.h"

namespace ZelkoAnalytics {

void ZelAnalyticsController::ReportFirstLevelCompleted() {
  Engine::Debug::Log("[ZelAnalyticsController] FirstLevelCompleted (not sent: no analytics service yet)");
}

}  // namespace ZelkoAnalytics
