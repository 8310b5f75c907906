#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {
namespace {

// Linear up to the knee, then bent smoothly towards 1, so a pile of loud voices saturates instead of
// wrapping or clipping hard.
float SoftLimit(float x) {
  constexpr float knee = 0.75f;
  const float magnitude = std::fabs(x);
  if (magnitude <= knee) return x;
  const float bent = knee + (1.0f - knee) * std::tanh((magnitude - knee) / (1.0f - knee));
  return std::copysign(bent, x);
}

float StepFor(float seconds, int sampleRate) {
  const float samples = seconds * static_cast<float>(sampleRate);
  return samples >= 1.0f ? 1.0f / samples : 1.0f;
}

}  // namespace

AudioMixer::AudioMixer() : AudioMixer(Options{}) {}

AudioMixer::AudioMixer(Options options) : _options(options) {
  _options.sampleRate = std::clamp(_options.sampleRate, 8000, 192000);
  _options.maxVoices = std::clamp(_options.maxVoices, 1, 64);
  _fadeStep = StepFor(std::max(_options.fadeSeconds, 0.0f), _options.sampleRate);
  _volumeStep = StepFor(std::max(_options.volumeRampSeconds, 0.0f), _options.sampleRate);
  _voices.reserve(static_cast<size_t>(_options.maxVoices) * 2);
}

uint32_t AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float gain) {
  if (!clip || clip->Samples().empty()) return 0;
  int sounding = 0;
  for (const Voice& voice : _voices) sounding += voice.releasing ? 0 : 1;
  if (sounding >= _options.maxVoices) {
    // Voices are kept oldest first: the first that still sounds is stolen, with a fade.
    for (Voice& voice : _voices) {
      if (voice.releasing) continue;
      voice.releasing = true;
      break;
    }
  }
  // Fading voices are bounded too: past twice the cap the oldest goes at once (a fade is a few ms, so
  // only a burst of plays in one mix gets here).
  if (_voices.size() >= static_cast<size_t>(_options.maxVoices) * 2) _voices.erase(_voices.begin());
  const float safeGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
  const double step = static_cast<double>(clip->SampleRate()) / static_cast<double>(_options.sampleRate);
  const uint32_t id = _nextId++;
  if (_nextId == 0) _nextId = 1;
  _voices.push_back(Voice{id, std::move(clip), 0.0, step, safeGain, 0.0f, false});
  return id;
}

void AudioMixer::Stop(uint32_t voice) {
  for (Voice& candidate : _voices)
    if (candidate.id == voice) candidate.releasing = true;
}

void AudioMixer::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  _targetVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::IsPlaying(uint32_t voice) const {
  for (const Voice& candidate : _voices)
    if (candidate.id == voice) return true;
  return false;
}

float AudioMixer::NextSample(Voice& voice) const {
  const std::vector<float>& samples = voice.clip->Samples();
  const double length = static_cast<double>(samples.size());
  const auto index = static_cast<size_t>(voice.position);
  const float frac = static_cast<float>(voice.position - static_cast<double>(index));
  const float a = samples[index];
  const float b = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
  const float value = a + (b - a) * frac;

  if (voice.releasing) {
    voice.fade = std::max(0.0f, voice.fade - _fadeStep);
  } else {
    voice.fade = std::min(1.0f, voice.fade + _fadeStep);
    // The clip's own end is faded as well, whatever its last sample is.
    const float left = static_cast<float>((length - voice.position) / voice.step) * _fadeStep;
    voice.fade = std::min(voice.fade, std::max(left, 0.0f));
  }
  voice.position += voice.step;
  return value * voice.gain * voice.fade;
}

void AudioMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  for (int i = 0; i < frames; ++i) {
    float sum = 0.0f;
    for (Voice& voice : _voices) {
      if (voice.position >= static_cast<double>(voice.clip->Samples().size())) continue;
      sum += NextSample(voice);
    }
    if (_volume < _targetVolume)
      _volume = std::min(_targetVolume, _volume + _volumeStep);
    else if (_volume > _targetVolume)
      _volume = std::max(_targetVolume, _volume - _volumeStep);
    out[i] = SoftLimit(sum * _volume);
    if ((i & 63) == 63 || i + 1 == frames) {
      _voices.erase(std::remove_if(_voices.begin(), _voices.end(),
                                   [](const Voice& voice) {
                                     return (voice.releasing && voice.fade <= 0.0f) ||
                                            voice.position >=
                                                static_cast<double>(voice.clip->Samples().size());
                                   }),
                    _voices.end());
    }
  }
}

}  // namespace Engine
