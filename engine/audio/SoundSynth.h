#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;

// One layer of a synthesised sound: an oscillator or noise with a pitch sweep, an envelope (linear
// attack, hold, exponential decay to -60 dB) and an optional swept low-pass and fixed high-pass.
struct SynthLayer {
  enum class Wave { Sine, Triangle, Square, Saw, Noise };
  Wave wave = Wave::Sine;
  float delay = 0.0f;  // seconds before the layer starts
  float attack = 0.004f;
  float hold = 0.0f;
  float decay = 0.2f;
  float startHz = 440.0f;  // swept exponentially to endHz over attack + hold + decay
  float endHz = 440.0f;
  float gain = 0.5f;
  float lowpassStartHz = 0.0f;  // 0: no low-pass; swept to lowpassEndHz like the pitch
  float lowpassEndHz = 0.0f;
  float highpassHz = 0.0f;  // 0: none
  float vibratoHz = 0.0f;
  float vibratoSemitones = 0.0f;
};

// Renders sounds from layers into clips at start-up, so the game ships code instead of samples.
// Rendering is deterministic (the noise comes from the seed).
class SoundSynth {
 public:
  static constexpr int DefaultSampleRate = 44100;

  // The layers summed, normalised to a peak of at most `peak`, with a short silent tail.
  static std::shared_ptr<const AudioClip> Render(std::string name, const std::vector<SynthLayer>& layers,
                                                 int sampleRate = DefaultSampleRate, uint32_t seed = 1,
                                                 float peak = 0.9f);
};

}  // namespace Engine
