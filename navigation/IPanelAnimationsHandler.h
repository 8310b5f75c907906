#pragma once

#include "engine/core/Event.h"

namespace ZelkoNavigation {

// Implemented by panels that animate after opening; the popup manager holds popups back until
// the animations are done.
class IPanelAnimationsHandler {
 public:
  virtual ~IPanelAnimationsHandler() = default;

  // Raised with isSkipped when the panel's animations have ended (or were skipped).
  virtual Engine::Event<bool>& AllAnimationsFinished() = 0;
  virtual bool IsAnimationsFinished() const = 0;

 protected:
  IPanelAnimationsHandler() = default;
};

}  // namespace ZelkoNavigation
