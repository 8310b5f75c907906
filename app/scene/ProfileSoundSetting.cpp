/*
 * Forwards the settings popup's sound switch straight to PlayerData's static accessors, so reads
 * and writes meet in the profile and nothing is cached here.
 */
#include "app/scene/ProfileSoundSetting.h"

#include "game/profile/PlayerData.h"

namespace App {

using CpiTemplate::Game::Scripts::Models::PlayerData;

ProfileSoundSetting& ProfileSoundSetting::Instance() {
  static ProfileSoundSetting instance;
  return instance;
}

bool ProfileSoundSetting::SoundEnabled() const {
  return PlayerData::SoundEnabled();
}

void ProfileSoundSetting::SetSoundEnabled(bool enabled) {
  PlayerData::SetSoundEnabled(enabled);
}

}  // namespace App
