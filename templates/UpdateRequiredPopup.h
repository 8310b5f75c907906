#pragma once

#include "navigation/PopupView.h"

namespace Game::ZelkoTemplates::UI {

// Asks the player to update: its button opens the game's store page and the popup stays.
class UpdateRequiredPopup : public ZelkoNavigation::PopupView {
 public:
  void OnOkButtonClicked();
};

}  // namespace Game::ZelkoTemplates::UI
