#include "game/sound/GameSounds.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "game/sound/GameSound.h"

namespace CpiTemplate::Game::Scripts::Sound {
namespace {

using Engine::SynthLayer;
using Wave = Engine::SynthLayer::Wave;

SynthLayer Layer(Wave wave, float startHz, float endHz, float attack, float hold, float decay, float gain,
                 float delay = 0.0f) {
  SynthLayer layer;
  layer.wave = wave;
  layer.startHz = startHz;
  layer.endHz = endHz;
  layer.attack = attack;
  layer.hold = hold;
  layer.decay = decay;
  layer.gain = gain;
  layer.delay = delay;
  return layer;
}

SynthLayer Filtered(SynthLayer layer, float lowpassStartHz, float lowpassEndHz, float highpassHz = 0.0f) {
  layer.lowpassStartHz = lowpassStartHz;
  layer.lowpassEndHz = lowpassEndHz;
  layer.highpassHz = highpassHz;
  return layer;
}

SynthLayer Wobbling(SynthLayer layer, float hz, float semitones) {
  layer.vibratoHz = hz;
  layer.vibratoSemitones = semitones;
  return layer;
}

std::vector<GameSounds::Design> MakeDesigns() {
  std::vector<GameSounds::Design> designs;
  // A whoosh: noise through an opening filter, with a faint rising tone under it.
  designs.push_back({GameSound::Punch,
                     0.6f,
                     {Filtered(Layer(Wave::Noise, 0, 0, 0.035f, 0.02f, 0.13f, 0.8f), 450.0f, 2800.0f, 180.0f),
                      Layer(Wave::Sine, 170.0f, 420.0f, 0.025f, 0.0f, 0.1f, 0.12f)}});
  // A thud with a smack on top: a falling sine body, a short bright noise burst and a click.
  designs.push_back({GameSound::Hit,
                     0.9f,
                     {Layer(Wave::Sine, 150.0f, 45.0f, 0.001f, 0.01f, 0.22f, 0.9f),
                      Filtered(Layer(Wave::Noise, 0, 0, 0.001f, 0.0f, 0.07f, 0.7f), 5000.0f, 700.0f),
                      Layer(Wave::Triangle, 1300.0f, 380.0f, 0.001f, 0.0f, 0.03f, 0.25f)}});
  // A wobbling slide down, then a soft splash far below.
  designs.push_back(
      {GameSound::Fall,
       0.5f,
       {Wobbling(Layer(Wave::Triangle, 900.0f, 140.0f, 0.02f, 0.3f, 0.42f, 0.4f), 7.0f, 0.35f),
        Filtered(Layer(Wave::Noise, 0, 0, 0.012f, 0.03f, 0.3f, 0.45f, 0.62f), 1800.0f, 300.0f, 120.0f)}});
  // Two bright notes a fourth apart (B5, E6) with a sparkle an octave up.
  designs.push_back({GameSound::Coin,
                     0.4f,
                     {Layer(Wave::Triangle, 988.0f, 988.0f, 0.002f, 0.05f, 0.08f, 0.45f),
                      Layer(Wave::Triangle, 1319.0f, 1319.0f, 0.002f, 0.02f, 0.3f, 0.5f, 0.07f),
                      Layer(Wave::Sine, 2637.0f, 2637.0f, 0.002f, 0.0f, 0.15f, 0.1f, 0.07f)}});
  // A quick rising major arpeggio (C5 E5 G5 C6) over a rising sweep.
  {
    std::vector<SynthLayer> layers;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
      layers.push_back(Layer(Wave::Triangle, notes[i], notes[i], 0.003f, 0.03f, i == 3 ? 0.4f : 0.2f, 0.4f,
                             0.065f * static_cast<float>(i)));
    layers.push_back(Layer(Wave::Sine, 300.0f, 1100.0f, 0.18f, 0.0f, 0.12f, 0.1f));
    designs.push_back({GameSound::Upgrade, 0.55f, std::move(layers)});
  }
  // A little brass fanfare (G4 C5 E5, then a held G5 with vibrato), an octave of body under each note,
  // and a shimmer of high noise.
  {
    std::vector<SynthLayer> layers;
    const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 4; ++i) {
      const bool last = i == 3;
      const float delay = 0.11f * static_cast<float>(i);
      SynthLayer brass = Filtered(Layer(Wave::Square, notes[i], notes[i], 0.012f, last ? 0.25f : 0.06f,
                                        last ? 0.6f : 0.14f, 0.3f, delay),
                                  2600.0f, 1600.0f);
      layers.push_back(last ? Wobbling(brass, 5.5f, 0.15f) : brass);
      layers.push_back(Layer(Wave::Sine, notes[i] * 0.5f, notes[i] * 0.5f, 0.012f, last ? 0.25f : 0.06f,
                             last ? 0.6f : 0.14f, 0.3f, delay));
    }
    layers.push_back(
        Filtered(Layer(Wave::Noise, 0, 0, 0.05f, 0.2f, 0.6f, 0.06f, 0.33f), 12000.0f, 9000.0f, 5000.0f));
    designs.push_back({GameSound::Win, 0.7f, std::move(layers)});
  }
  // Four falling notes, muted and slow, the last one drooping with a wah.
  {
    std::vector<SynthLayer> layers;
    const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
    for (int i = 0; i < 4; ++i) {
      const bool last = i == 3;
      SynthLayer note =
          Filtered(Layer(Wave::Saw, notes[i], last ? notes[i] * 0.9f : notes[i], 0.02f, last ? 0.2f : 0.1f,
                         last ? 0.55f : 0.12f, 0.45f, 0.24f * static_cast<float>(i)),
                   1300.0f, 450.0f);
      layers.push_back(last ? Wobbling(note, 4.5f, 0.4f) : note);
    }
    designs.push_back({GameSound::Lose, 0.6f, std::move(layers)});
  }
  return designs;
}

}  // namespace

const std::vector<GameSounds::Design>& GameSounds::Designs() {
  static const std::vector<Design> designs = MakeDesigns();
  return designs;
}

const std::vector<std::shared_ptr<const Engine::AudioClip>>& GameSounds::Clips() {
  static const std::vector<std::shared_ptr<const Engine::AudioClip>> clips = [] {
    std::vector<std::shared_ptr<const Engine::AudioClip>> rendered;
    uint32_t seed = 7;
    for (const Design& design : Designs())
      rendered.push_back(Engine::SoundSynth::Render(std::string(design.name), design.layers,
                                                    Engine::SoundSynth::DefaultSampleRate, seed++));
    return rendered;
  }();
  return clips;
}

float GameSounds::GainOf(std::string_view name) {
  for (const Design& design : Designs())
    if (design.name == name) return design.gain;
  return 1.0f;
}

void GameSounds::RegisterAll() {
  for (const auto& clip : Clips()) Engine::Audio::Register(clip);
}

}  // namespace CpiTemplate::Game::Scripts::Sound
