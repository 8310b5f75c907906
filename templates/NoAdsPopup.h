#pragma once

#include "navigation/PopupView.h"

namespace Game::ZelkoTemplates::UI {

// The offer to play without ads; the base popup behaviour only.
class NoAdsPopup : public ZelkoNavigation::PopupView {};

}  // namespace Game::ZelkoTemplates::UI
