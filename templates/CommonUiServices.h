#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Game::ZelkoTemplates::UI {

// What the common views ask of a system that is not part of this build yet: the attribution
// controller's in-app events. The program connects the hook; without one a report is dropped.
class CommonUiServices {
 public:
  using AttributionValues = std::vector<std::pair<std::string, std::string>>;

  CommonUiServices() = delete;

  static inline std::function<void(const std::string& name, const AttributionValues&)> ReportAttribution;

  static void ReportAttributionEvent(const std::string& name, const AttributionValues& values);

  // The hook dropped (registered with StaticFacades).
  static void ResetStaticState();
};

}  // namespace Game::ZelkoTemplates::UI
