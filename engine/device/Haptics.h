#pragma once

namespace Engine {

class HapticsOutput;

// Short vibrations for game feel, on the platform's motor; with none bound a pulse is a no-op.
class Haptics {
 public:
  // Longer pulses are cut to this: feedback, not an alarm.
  static constexpr int MaxMilliseconds = 400;

  // A pulse of this length (cut to 1..MaxMilliseconds); zero or less, or a pulse while vibration is
  // switched off, is ignored.
  static void Vibrate(int milliseconds);
  // The player's vibration switch (on by default).
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // The platform binds its output while it runs; Bind(nullptr) unbinds.
  static void Bind(HapticsOutput* output);
  static HapticsOutput* Bound();
};

}  // namespace Engine
