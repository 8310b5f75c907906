#pragma once

namespace Engine {

// The global audio volume every sound is played at, 0 (silence) to 1. Each context has its own (with no
// context current, a process-wide one that a new context resets); the bound audio output follows it.
class AudioListener {
 public:
  static constexpr float DefaultVolume = 1.0f;

  // Clamped into 0..1; a NaN is refused with an error and the volume stays.
  static void SetVolume(float volume);
  static float Volume();
};

}  // namespace Engine
