#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float TailSeconds = 0.01f;

float Sweep(float from, float to, float t) {
  if (from <= 0.0f || to <= 0.0f) return from + (to - from) * t;
  return from * std::pow(to / from, t);
}

float OnePoleCoefficient(float hz, int sampleRate) {
  return 1.0f - std::exp(-2.0f * Pi * hz / static_cast<float>(sampleRate));
}

class Noise {
 public:
  explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t _state;
};

float Oscillator(SynthLayer::Wave wave, float phase, Noise& noise) {
  switch (wave) {
    case SynthLayer::Wave::Sine:
      return std::sin(2.0f * Pi * phase);
    case SynthLayer::Wave::Triangle:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case SynthLayer::Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case SynthLayer::Wave::Saw:
      return 2.0f * phase - 1.0f;
    case SynthLayer::Wave::Noise:
      return noise.Next();
  }
  return 0.0f;
}

float Envelope(const SynthLayer& layer, float t) {
  if (t < 0.0f) return 0.0f;
  if (t < layer.attack) return t / layer.attack;
  t -= layer.attack;
  if (t < layer.hold) return 1.0f;
  t -= layer.hold;
  if (t >= layer.decay) return 0.0f;
  // -60 dB at the end of the decay, then the last step to zero is left to the mixer's fade.
  return std::exp(-6.9f * t / layer.decay);
}

void RenderLayer(const SynthLayer& layer, int sampleRate, uint32_t seed, std::vector<float>& out) {
  Noise noise(seed);
  const float rate = static_cast<float>(sampleRate);
  const float body = layer.attack + layer.hold + layer.decay;
  const auto first = static_cast<size_t>(layer.delay * rate);
  const auto count = static_cast<size_t>(body * rate);
  const float hp = layer.highpassHz > 0.0f ? OnePoleCoefficient(layer.highpassHz, sampleRate) : 0.0f;
  float phase = 0.0f, low1 = 0.0f, low2 = 0.0f, highState = 0.0f;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float progress = body > 0.0f ? t / body : 1.0f;
    float hz = Sweep(layer.startHz, layer.endHz, progress);
    if (layer.vibratoHz > 0.0f)
      hz *= std::pow(2.0f, layer.vibratoSemitones / 12.0f * std::sin(2.0f * Pi * layer.vibratoHz * t));
    phase += hz / rate;
    phase -= std::floor(phase);
    float value = Oscillator(layer.wave, phase, noise);
    if (layer.lowpassStartHz > 0.0f) {
      // Two one-pole stages: a gentle 12 dB per octave, enough to shape noise into a whoosh or a thud.
      const float cutoff = Sweep(layer.lowpassStartHz, std::max(layer.lowpassEndHz, 1.0f), progress);
      const float a = OnePoleCoefficient(std::min(cutoff, rate * 0.45f), sampleRate);
      low1 += a * (value - low1);
      low2 += a * (low1 - low2);
      value = low2;
    }
    if (hp > 0.0f) {
      highState += hp * (value - highState);
      value -= highState;
    }
    out[first + i] += value * Envelope(layer, t) * layer.gain;
  }
}

}  // namespace

std::shared_ptr<const AudioClip> SoundSynth::Render(std::string name, const std::vector<SynthLayer>& layers,
                                                    int sampleRate, uint32_t seed, float peak) {
  sampleRate = std::clamp(sampleRate, 8000, 192000);
  float seconds = 0.0f;
  for (const SynthLayer& layer : layers)
    seconds = std::max(seconds, std::max(layer.delay, 0.0f) + std::max(layer.attack, 0.0f) +
                                    std::max(layer.hold, 0.0f) + std::max(layer.decay, 0.0f));
  seconds = std::min(seconds, 10.0f);
  std::vector<float> samples(static_cast<size_t>((seconds + TailSeconds) * static_cast<float>(sampleRate)),
                             0.0f);
  uint32_t layerSeed = seed;
  for (SynthLayer layer : layers) {
    layer.delay = std::max(layer.delay, 0.0f);
    layer.attack = std::max(layer.attack, 1e-4f);
    layer.hold = std::max(layer.hold, 0.0f);
    layer.decay = std::max(layer.decay, 1e-4f);
    RenderLayer(layer, sampleRate, layerSeed, samples);
    layerSeed = layerSeed * 1664525u + 1013904223u;
  }
  float loudest = 0.0f;
  for (float sample : samples) loudest = std::max(loudest, std::fabs(sample));
  if (loudest > peak && loudest > 0.0f)
    for (float& sample : samples) sample *= peak / loudest;
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

}  // namespace Engine
