#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace ZelkoNavigation {

class PanelManager;
class PopupManager;
class OverlayManager;

// Scene component holding the three managers (editor data). The static accessors of Nav find the
// managers themselves.
class MorNavigation : public Engine::Behaviour {
 public:
  Engine::Ref<ZelkoNavigation::PanelManager> PanelManager;
  Engine::Ref<ZelkoNavigation::PopupManager> PopupManager;
  Engine::Ref<ZelkoNavigation::OverlayManager> OverlayManager;
};

}  // namespace ZelkoNavigation
