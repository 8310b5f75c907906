#pragma once

#include "templates/SoundSetting.h"

namespace App {

// The settings popup's sound switch on the player's profile (PlayerData::SoundEnabled).
class ProfileSoundSetting : public ::Game::ZelkoTemplates::UI::SoundSetting {
 public:
  // One for the process: it holds nothing of its own.
  static ProfileSoundSetting& Instance();

  bool SoundEnabled() const override;
  void SetSoundEnabled(bool enabled) override;
};

}  // namespace App
