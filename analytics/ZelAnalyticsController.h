#pragma once

namespace ZelkoAnalytics {

// The one reporting entry to the analytics services. Stand-in: no service is connected yet, so a
// report writes one line to the engine's log.
class ZelAnalyticsController {
 public:
  ZelAnalyticsController() = delete;

  // Reports the first finished level (won or lost).
  static void ReportFirstLevelCompleted();
};

}  // namespace ZelkoAnalytics
