#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class AudioClip;

// Mixes the voices of the sounds playing into mono samples for a platform's output. Every change of
// level is a short ramp, never a step, so nothing clicks: a voice fades in over the first milliseconds
// and out over its last ones (or when stopped or stolen), and the global volume glides to a new value.
// At most `maxVoices` voices sound at once; a new one beyond that steals the oldest, which fades out.
// Clips of another sample rate are resampled. Used on one thread only (the frame's, or the output's
// with the platform's lock held).
class AudioMixer {
 public:
  struct Options {
    int sampleRate = 44100;
    int maxVoices = 12;
    float fadeSeconds = 0.004f;
    float volumeRampSeconds = 0.03f;
  };

  AudioMixer();
  explicit AudioMixer(Options options);

  // Starts a voice of the clip at this gain (clamped to 0..1); its id, or 0 for a null or empty clip.
  uint32_t Play(std::shared_ptr<const AudioClip> clip, float gain = 1.0f);
  // Fades the voice out; an unknown or finished id is ignored.
  void Stop(uint32_t voice);
  // The global volume, clamped to 0..1 (a NaN is ignored); reached over the volume ramp.
  void SetVolume(float volume);
  float Volume() const { return _targetVolume; }

  // Writes the next `frames` samples (the mix, soft-limited to -1..1) and advances every voice.
  void Mix(float* out, int frames);

  // Voices still sounding, those fading out after a stop or a steal included.
  int VoiceCount() const { return static_cast<int>(_voices.size()); }
  bool IsPlaying(uint32_t voice) const;
  int SampleRate() const { return _options.sampleRate; }
  int MaxVoices() const { return _options.maxVoices; }

 private:
  struct Voice {
    uint32_t id;
    std::shared_ptr<const AudioClip> clip;
    double position;  // in the clip's samples
    double step;      // clip samples per output sample
    float gain;
    float fade;  // 0..1, the ramp that keeps starts and stops click-free
    bool releasing;
  };

  float NextSample(Voice& voice) const;

  Options _options;
  std::vector<Voice> _voices;
  uint32_t _nextId = 1;
  float _fadeStep;
  float _volumeStep;
  float _volume = 1.0f;
  float _targetVolume = 1.0f;
};

}  // namespace Engine
