#pragma once

#include <string>

#include "navigation/CommonContentTypes.h"
#include "navigation/OverlayParams.h"

namespace Game::ZelkoTemplates::UI {

// Opens the tracking-permission overlay: whether the request came at start-up and whether it is the
// first one, for the decision report.
class IDFAAuthorizationOverlayParams : public ZelkoNavigation::OverlayParams {
 public:
  explicit IDFAAuthorizationOverlayParams(
      bool openedAtStart = false, bool isInitial = false,
      std::string contentType = ZelkoNavigation::CommonContentTypes::IDFAAuthorizationOverlay,
      bool ignoreCloseButton = false, bool showBackgroundImage = true, bool animationEnabled = true)
      : OverlayParams(std::move(contentType), ignoreCloseButton, showBackgroundImage, animationEnabled),
        OpenedAtStart(openedAtStart),
        IsInitial(isInitial) {}

  bool OpenedAtStart = false;
  bool IsInitial = false;
};

}  // namespace Game::ZelkoTemplates::UI
