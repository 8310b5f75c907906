#pragma once

#include "engine/core/Event.h"

namespace ZelkoTQ {

// Performance tuning, as far as the controller needs it today: the screen resolution recorded when
// tuning starts and the event by which a chosen quality setting (1 to 10) is applied. Sampling the
// frame rate and reporting it come with the tuning itself.
class ZelTqLiveTune {
 public:
  ZelTqLiveTune();

  int InitialWidth = 0;
  int InitialHeight = 0;
  Engine::Event<int> QualitySettingsApplied;
};

}  // namespace ZelkoTQ
