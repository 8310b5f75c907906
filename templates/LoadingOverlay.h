#pragma once

#include "navigation/OverlayView.h"

namespace Game::ZelkoTemplates::UI {

// The wait cover: a spinner and "Loading...", with the base overlay behaviour only.
class LoadingOverlay : public ZelkoNavigation::OverlayView {};

}  // namespace Game::ZelkoTemplates::UI
