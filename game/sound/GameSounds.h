#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace Engine {
class AudioClip;
}

namespace CpiTemplate::Game::Scripts::Sound {

// How each of the game's sounds is made: synthesiser layers rendered once per process at start-up
// (no samples are shipped), and the gain each plays at so they sit together in the mix.
class GameSounds {
 public:
  struct Design {
    std::string_view name;
    float gain;
    std::vector<Engine::SynthLayer> layers;
  };

  static const std::vector<Design>& Designs();
  // The rendered clips, in the order of Designs(); made on first use and shared from then on.
  static const std::vector<std::shared_ptr<const Engine::AudioClip>>& Clips();
  // The gain of the named sound in the mix; 1 for a name that is not one of the game's.
  static float GainOf(std::string_view name);
  // Registers every clip with the current context's Audio.
  static void RegisterAll();
};

}  // namespace CpiTemplate::Game::Scripts::Sound
