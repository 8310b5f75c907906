/*
 * Plays a named sound at the gain its design gives it, and sends the fixed hit pulse to the
 * haptics.
 */
#include "game/sound/GameSound.h"

#include "engine/audio/Audio.h"
#include "engine/device/Haptics.h"
#include "game/sound/GameSounds.h"

namespace CpiTemplate::Game::Scripts::Sound {

void GameSound::Play(std::string_view name) {
  Engine::Audio::Play(name, GameSounds::GainOf(name));
}

void GameSound::VibrateHit() {
  Engine::Haptics::Vibrate(HitVibrationMilliseconds);
}

}  // namespace CpiTemplate::Game::Scripts::Sound
