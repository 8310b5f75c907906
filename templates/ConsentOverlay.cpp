/*
 * Turns a tap on the notice into an opened link; a tap beside the links, or a missing text, does
 * nothing.
 */
#include "templates/ConsentOverlay.h"

#include <optional>
#include <string>

#include "engine/device/UrlOpener.h"
#include "engine/ui/PointerEventData.h"

namespace Game::ZelkoTemplates::UI {

void ConsentOverlay::OnPointerClick(Engine::PointerEventData& eventData) {
  if (!LinkText) return;
  const std::optional<std::string> link = LinkText->FindLinkAt(eventData.position);
  if (link) Engine::UrlOpener::Open(*link);
}

}  // namespace Game::ZelkoTemplates::UI
