#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Text.h"
#include "navigation/OverlayView.h"

namespace Game::ZelkoTemplates::UI {

// The consent notice: a text whose links (the terms, the privacy policy) open in the browser when
// tapped. Only https and mailto links are opened (Engine::UrlOpener).
class ConsentOverlay : public ZelkoNavigation::OverlayView, public Engine::IPointerClickHandler {
 public:
  // Editor data: the text with <link=...> ranges.
  Engine::Ref<Engine::Text> LinkText;

  // The OK button's handler; the notice asks nothing of the player.
  void OnOkButtonClicked() {}
  // Opens the link under the tap, if any.
  void OnPointerClick(Engine::PointerEventData& eventData) override;
};

}  // namespace Game::ZelkoTemplates::UI
