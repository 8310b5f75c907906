/*
 * Fills the params of a popup that waits for its content, from separate values or from plain popup
 * params.
 */
#include "navigation/AsyncPopupParams.h"

#include <utility>

namespace ZelkoNavigation {

AsyncPopupParams::AsyncPopupParams(std::string contentType, int waitTimeInSeconds, bool showLoadingOverlay,
                                   const std::string& loadingOverlayContentType,
                                   ZelkoNavigation::NavigationType navigationType, bool forceShow)
    : PopupParams(std::move(contentType), navigationType, forceShow),
      WaitTimeInSeconds(waitTimeInSeconds),
      ShowLoadingOverlay(showLoadingOverlay) {
  // The member initializer has already set the default overlay name, so an empty argument must not
  // overwrite it.
  if (!loadingOverlayContentType.empty()) LoadingOverlayContentType = loadingOverlayContentType;
}

AsyncPopupParams::AsyncPopupParams(const PopupParams& source, int waitTimeInSeconds)
    : PopupParams(source.ContentType(), source.NavigationType(), source.ForceShow),
      WaitTimeInSeconds(waitTimeInSeconds) {}

}  // namespace ZelkoNavigation
