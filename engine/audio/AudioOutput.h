#pragma once

#include <memory>

namespace Engine {

class AudioClip;

// The platform's side of the audio seam: the desktop mixes into SDL audio, the browser into Web Audio,
// the headless platform records what was asked and stays silent. Called on the frame's thread only.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Starts one voice of the clip at this gain (0..1, before the global volume).
  virtual void Play(const std::shared_ptr<const AudioClip>& clip, float gain) = 0;
  // The global volume (AudioListener), 0..1; the output follows it without a step.
  virtual void SetVolume(float volume) = 0;
};

}  // namespace Engine
