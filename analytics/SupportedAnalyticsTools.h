#pragma once

namespace ZelkoAnalytics {

// The analytics services the game can forward its reports to, one connector each.
enum class SupportedAnalyticsTools {
  GameAnalytics = 0,
  EngineAnalytics = 1,
};

}  // namespace ZelkoAnalytics
