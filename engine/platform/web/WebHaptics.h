#pragma once

#include "engine/device/HapticsOutput.h"

namespace Engine {

// The browser's vibration (navigator.vibrate) where the device has it; elsewhere a no-op.
class WebHaptics : public HapticsOutput {
 public:
  void Vibrate(int milliseconds) override;
};

}  // namespace Engine
