/*
 * Builds one mono clip by adding layer after layer into a shared sample buffer. Render sizes the
 * buffer from the layer that ends last, clamps a copy of each layer's times and hands it to
 * RenderLayer, which runs oscillator, low-pass, high-pass and envelope in that order for each
 * sample. Phase, filter and noise state live inside one RenderLayer call, so layers meet only in
 * the sum. The peak is measured on that sum, after the last layer.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979f;
// Also keeps the buffer from being empty when there are no layers: about 441 samples at 44100 Hz.
constexpr float TailSeconds = 0.01f;

// The share `a` in `y += a * (x - y)`; 1000 Hz at 44100 gives about 0.133. For a positive
// frequency it stays between 0 and 1, so the filter cannot run away.
float OnePoleCoefficient(float hz, int sampleRate) {
  return 1.0f - std::exp(-2.0f * Pi * hz / static_cast<float>(sampleRate));
}

class Noise {
 public:
  // A zero state would stay zero through the shifts and xors below, so a zero seed is replaced.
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

// Expects a phase in cycles, 0 to 1. Noise ignores it, so a pitch sweep has no effect on a noise
// layer.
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

// A value swept from `from` to `to` over `count` steps: exponentially when both are positive (a pitch,
// a cutoff), linearly otherwise; one multiplication or addition a step instead of a pow.
class Sweeper {
 public:
  Sweeper(float from, float to, size_t count) : _value(from) {
    const float steps = static_cast<float>(std::max<size_t>(count, 1));
    _exponential = from > 0.0f && to > 0.0f;
    // From 440 to 880 in 4 steps the factor is about 1.189. Next returns the value before
    // stepping, so the last of `count` calls is still one step short of `to`.
    _step = _exponential ? std::pow(to / from, 1.0f / steps) : (to - from) / steps;
  }
  float Next() {
    const float value = _value;
    _value = _exponential ? _value * _step : _value + _step;
    return value;
  }

 private:
  float _value;
  float _step;
  bool _exponential;
};

void RenderLayer(const SynthLayer& layer, int sampleRate, uint32_t seed, std::vector<float>& out) {
  Noise noise(seed);
  const float rate = static_cast<float>(sampleRate);
  // The casts to size_t need non-negative times, which Render ensures. Attack and decay get at
  // least one sample because both are divisors below.
  const auto first = static_cast<size_t>(layer.delay * rate);
  const auto attack = std::max<size_t>(static_cast<size_t>(layer.attack * rate), 1);
  const auto hold = static_cast<size_t>(layer.hold * rate);
  const auto decay = std::max<size_t>(static_cast<size_t>(layer.decay * rate), 1);
  const size_t count = attack + hold + decay;
  Sweeper pitch(layer.startHz, layer.endHz, count);
  const bool lowpass = layer.lowpassStartHz > 0.0f;
  // An end cutoff of 0 is raised to 1 Hz so that the sweep stays exponential.
  Sweeper cutoff(lowpass ? layer.lowpassStartHz : 1.0f, lowpass ? std::max(layer.lowpassEndHz, 1.0f) : 1.0f,
                 count);
  const float hp = layer.highpassHz > 0.0f ? OnePoleCoefficient(layer.highpassHz, sampleRate) : 0.0f;
  // The decay falls to -60 dB over its length; the last step to zero is left to the mixer's fade.
  const float fall = std::exp(-6.9f / static_cast<float>(decay));
  float level = 0.0f, phase = 0.0f, low1 = 0.0f, low2 = 0.0f, highState = 0.0f, a = 0.0f;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    // With an attack of 4 samples the level runs 0, 0.25, 0.5, 0.75, then 1; the first decay
    // sample is 1 again and each later one is multiplied by `fall`.
    if (i < attack)
      level = static_cast<float>(i) / static_cast<float>(attack);
    else if (i < attack + hold)
      level = 1.0f;
    else
      level = i == attack + hold ? 1.0f : level * fall;
    float hz = pitch.Next();
    // Semitones over 12 are octaves, so a depth of 12 doubles the pitch at the top of the sine and
    // halves it at the bottom.
    if (layer.vibratoHz > 0.0f) {
      const float t = static_cast<float>(i) / rate;
      hz *= std::exp2(layer.vibratoSemitones / 12.0f * std::sin(2.0f * Pi * layer.vibratoHz * t));
    }
    phase += hz / rate;
    // Drops whole cycles, however many one step added, to keep the phase in the range Oscillator
    // expects.
    phase -= std::floor(phase);
    float value = Oscillator(layer.wave, phase, noise);
    const float cut = cutoff.Next();
    if (lowpass) {
      // Two one-pole stages: a gentle 12 dB per octave, enough to shape noise into a whoosh or a thud.
      // The cutoff moves slowly: its coefficient is refreshed every 16 samples.
      if ((i & 15) == 0) a = OnePoleCoefficient(std::min(cut, rate * 0.45f), sampleRate);
      low1 += a * (value - low1);
      low2 += a * (low1 - low2);
      value = low2;
    }
    // `highState` follows the low frequencies; subtracting it leaves the high ones.
    if (hp > 0.0f) {
      highState += hp * (value - highState);
      value -= highState;
    }
    out[first + i] += value * level * layer.gain;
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
  // Layers reaching past the cap are cut off by the buffer bound in RenderLayer's loop.
  seconds = std::min(seconds, 10.0f);
  std::vector<float> samples(static_cast<size_t>((seconds + TailSeconds) * static_cast<float>(sampleRate)),
                             0.0f);
  uint32_t layerSeed = seed;
  // Taken by value, so the clamping doesn't touch the caller's layers.
  for (SynthLayer layer : layers) {
    layer.delay = std::max(layer.delay, 0.0f);
    layer.attack = std::max(layer.attack, 1e-4f);
    layer.hold = std::max(layer.hold, 0.0f);
    layer.decay = std::max(layer.decay, 1e-4f);
    RenderLayer(layer, sampleRate, layerSeed, samples);
    // Moves the seed on, wrapping in 32 bits, so that two noise layers don't add up the same
    // samples.
    layerSeed = layerSeed * 1664525u + 1013904223u;
  }
  float loudest = 0.0f;
  for (float sample : samples) loudest = std::max(loudest, std::fabs(sample));
  // Only ever turns down: with a peak of 0.9 a mix reaching 1.8 is halved, while one reaching 0.5
  // keeps its level.
  if (loudest > peak && loudest > 0.0f)
    for (float& sample : samples) sample *= peak / loudest;
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

}  // namespace Engine
