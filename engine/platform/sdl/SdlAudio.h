#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

namespace Engine {

// The desktop's audio output: the engine's mixer feeding an SDL audio device through SDL's queue. The
// frame loop tops the queue up (Pump) to a little more than a frame's worth, so mixing stays on the
// frame's thread and a sound starts within about 50 ms. Without an audio device it stays silent.
class SdlAudio : public AudioOutput {
 public:
  static constexpr int SampleRate = 44100;
  static constexpr float QueueSeconds = 0.05f;

  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default output device; false (logged once) when there is none.
  bool Open();
  bool IsOpen() const { return _device != 0; }
  // Mixes what the queue lacks and hands it to SDL. The queue holds QueueSeconds, or one and a half
  // frames of `frameSeconds` when frames are slower, so a slow frame does not starve the device.
  void Pump(float frameSeconds);

  void Play(const std::shared_ptr<const AudioClip>& clip, float gain) override;
  void SetVolume(float volume) override;

 private:
  std::unique_ptr<AudioMixer> _mixer;
  std::vector<float> _buffer;
  uint32_t _device = 0;
  float _volume = 1.0f;
  bool _subsystem = false;
};

}  // namespace Engine
