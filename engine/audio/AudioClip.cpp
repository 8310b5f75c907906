#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(std::max(sampleRate, 1)), _samples(std::move(samples)) {
  // A synthesiser's NaN or overshoot must never reach the speaker.
  for (float& sample : _samples) sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

float AudioClip::Seconds() const {
  return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate);
}

}  // namespace Engine
