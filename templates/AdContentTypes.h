#pragma once

#include <string>

namespace Game::ZelkoTemplates::UI {

// Content type ids of the ad views.
class AdContentTypes {
 public:
  static inline const std::string AdsNotReadyOverlay = "AdsNotReadyOverlay";
};

}  // namespace Game::ZelkoTemplates::UI
