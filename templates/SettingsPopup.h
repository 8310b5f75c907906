#pragma once

#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "navigation/PopupView.h"
#include "templates/SliderButton.h"
#include "templates/SoundSetting.h"

namespace Game::ZelkoTemplates::UI {

// The settings: a sound switch that keeps the player's setting and the global volume together, and
// a restore-purchases button that stays hidden (there is nothing to restore).
class SettingsPopup : public ZelkoNavigation::PopupView {
 public:
  // Editor data.
  Engine::Ref<SliderButton> AudioSwitch;
  Engine::Ref<Engine::GameObject> RestoreButton;

  // The player's setting; the scene sets it before the popup first opens. Without one the popup
  // keeps the setting itself, for this run only.
  SoundSetting* Sound = nullptr;

  bool OpenPopup(std::shared_ptr<ZelkoNavigation::PopupParams> params) override;
  // Inverts the player's sound setting; the volume follows (1 on, 0 off).
  void ToggleVolume();
  void SetVolume(bool volume);
  void RestorePurchase() {}

 protected:
  void Awake() override;

 private:
  bool SoundEnabled() const;
  void StoreSound(bool enabled);

  bool _localSound = true;
  Engine::Connection _switchedOn;
  Engine::Connection _switchedOff;
};

}  // namespace Game::ZelkoTemplates::UI
