#pragma once

#include "navigation/CommonContentTypes.h"
#include "navigation/OverlayParams.h"

namespace ZelkoNavigation {

// Params of the loading cover ("LoadingOverlay").
class LoadingOverlayParams : public OverlayParams {
 public:
  explicit LoadingOverlayParams(bool animationEnabled = true)
      : OverlayParams(CommonContentTypes::LoadingOverlay, false, true, animationEnabled) {}
};

}  // namespace ZelkoNavigation
