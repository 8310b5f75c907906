#pragma once

namespace Engine {

// The platform's vibration motor: the browser's where the device has one, nothing on the desktop, a
// record on the headless platform.
class HapticsOutput {
 public:
  virtual ~HapticsOutput() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace Engine
