#pragma once

#include <string>

#include "navigation/CommonContentTypes.h"
#include "navigation/PopupParams.h"

namespace ZelkoNavigation {

// Params of a popup whose content is prepared first, optionally behind a loading overlay and
// with a time-out.
class AsyncPopupParams : public PopupParams {
 public:
  // A null or empty overlay type keeps "LoadingOverlay".
  explicit AsyncPopupParams(
      std::string contentType, int waitTimeInSeconds = -1, bool showLoadingOverlay = true,
      const std::string& loadingOverlayContentType = {},
      ZelkoNavigation::NavigationType navigationType = ZelkoNavigation::NavigationType::Queue,
      bool forceShow = false);
  // Takes the content type, navigation type and force-show flag of the source (not its
  // callbacks), with the loading overlay on.
  explicit AsyncPopupParams(const PopupParams& source, int waitTimeInSeconds = -1);

  // Seconds before the popup gives up; -1 means never.
  int WaitTimeInSeconds = -1;
  bool ShowLoadingOverlay = true;
  std::string LoadingOverlayContentType = CommonContentTypes::LoadingOverlay;
};

}  // namespace ZelkoNavigation
