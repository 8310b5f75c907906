/*
 * Sends the player to the store page and leaves the popup open.
 */
#include "templates/UpdateRequiredPopup.h"

#include "tq/ZelTq.h"

namespace Game::ZelkoTemplates::UI {

void UpdateRequiredPopup::OnOkButtonClicked() {
  ZelkoTQ::ZelTq::OpenStorePage();
}

}  // namespace Game::ZelkoTemplates::UI
