#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace Game::ZelkoTemplates::UI {

// What the common views ask of the systems around them: the tracking authorization of the backend
// client and the analytics and attribution reports. One small seam, so
// the views build and are tested on their own; each entry forwards to the system that answers it.
class CommonUiServices {
 public:
  using AnalyticsValue = std::variant<int, std::string>;
  using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;
  using AttributionValues = std::vector<std::pair<std::string, std::string>>;

  CommonUiServices() = delete;

  // The backend's request for the custom tracking screen (openedAtStart, isInitial).
  static inline Engine::Event<bool, bool> CustomTrackingScreenRequested;
  // The platform's tracking permission changed (any status).
  static inline Engine::Event<> TrackingStatusChanged;

  // Each one is a hook; a null hook does nothing.
  static inline std::function<void(bool atStart, bool isInitial)> RequestTrackingAuthorization;
  static inline std::function<void()> ContinueTrackingAuthorization;
  static inline std::function<void(const std::string& name, const AnalyticsParameters&)> ReportAnalytics;
  static inline std::function<void(const std::string& name, const AttributionValues&)> ReportAttribution;

  static void RequestAuthorization(bool atStart, bool isInitial);
  static void ExecuteCallback();
  static void Report(const std::string& name, const AnalyticsParameters& parameters);
  static void ReportAttributionEvent(const std::string& name, const AttributionValues& values);

  // Hooks and listeners dropped (registered with StaticFacades).
  static void ResetStaticState();
};

}  // namespace Game::ZelkoTemplates::UI
