#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

namespace Engine {

// The browser's audio output: the engine's mixer pulled by a Web Audio processor node. Browsers start
// audio only from a gesture, so the page's first touch, click or key starts (or resumes) the audio
// context; sounds asked for before that are not kept. The mixer is made at the context's own rate.
class WebAudio : public AudioOutput {
 public:
  WebAudio();
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Waits for the first gesture on the page; without Web Audio the game is silent.
  void Listen();

  void Play(const std::shared_ptr<const AudioClip>& clip, float gain) override;
  void SetVolume(float volume) override;

  // The processor node's pull: `frames` mixed samples at `sampleRate`; a pointer into the module's
  // memory, valid until the next pull.
  float* Pull(int frames, int sampleRate);

 private:
  std::unique_ptr<AudioMixer> _mixer;
  std::vector<float> _buffer;
  float _volume = 1.0f;
};

}  // namespace Engine
