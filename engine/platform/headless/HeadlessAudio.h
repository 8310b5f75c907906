#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace Engine {

class TimeState;

// The headless platform's audio output: silent, but it keeps every sound asked for and when, so tests
// and the runner can see what a game played.
class HeadlessAudio : public AudioOutput {
 public:
  struct Played {
    std::string clip;
    float gain;
    float volume;  // the global volume at the time: 0 is a play nobody heard
    double gameTime;
    int64_t frame;
  };
  // The record keeps the latest plays of a long run.
  static constexpr size_t MaxRecorded = 100000;

  explicit HeadlessAudio(const TimeState& clock) : _clock(clock) {}

  void Play(const std::shared_ptr<const AudioClip>& clip, float gain) override;
  void SetVolume(float volume) override { _volume = volume; }

  const std::vector<Played>& Plays() const { return _plays; }
  std::vector<std::string> ClipNames() const;
  void Clear() { _plays.clear(); }
  float Volume() const { return _volume; }

 private:
  const TimeState& _clock;
  std::vector<Played> _plays;
  float _volume = 1.0f;
};

}  // namespace Engine
