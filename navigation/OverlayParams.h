#pragma once

#include <string>

#include "navigation/ContentParams.h"

namespace ZelkoNavigation {

// Params of an overlay: whether it scales in and out, and flags carried for the views.
class OverlayParams : public ContentParams {
 public:
  explicit OverlayParams(std::string contentType, bool ignoreCloseButton = false,
                         bool showBackgroundImage = true, bool animationEnabled = true)
      : ContentParams(std::move(contentType)),
        AnimationEnabled(animationEnabled),
        IgnoreCloseButton(ignoreCloseButton),
        ShowBackgroundImage(showBackgroundImage) {}

  bool AnimationEnabled = true;
  bool IgnoreCloseButton = false;
  bool ShowBackgroundImage = true;
};

}  // namespace ZelkoNavigation
