#pragma once

namespace Game::ZelkoTemplates::UI {

// The player's sound switch as the settings popup sees it. The profile that keeps it sits above
// this layer; the scene hands the popup an implementation that reads and writes it.
class SoundSetting {
 public:
  virtual ~SoundSetting() = default;
  virtual bool SoundEnabled() const = 0;
  virtual void SetSoundEnabled(bool enabled) = 0;
};

}  // namespace Game::ZelkoTemplates::UI
