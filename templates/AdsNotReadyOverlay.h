#pragma once

#include "navigation/OverlayView.h"

namespace Game::ZelkoTemplates::UI {

// Tells the player no ad is ready; the base overlay behaviour only (its close button closes it).
class AdsNotReadyOverlay : public ZelkoNavigation::OverlayView {};

}  // namespace Game::ZelkoTemplates::UI
