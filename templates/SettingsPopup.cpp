/*
 * Ties the sound switch, the stored setting and the global volume together. Opening the popup sets
 * the switch from the setting; the switch raises its event, and the handlers from Awake pass that
 * to SetVolume.
 */
#include "templates/SettingsPopup.h"

#include <utility>

#include "engine/audio/AudioListener.h"

namespace Game::ZelkoTemplates::UI {

void SettingsPopup::Awake() {
  if (!AudioSwitch) return;
  // The switch's own state changes (its Initialize on open included) set the sound to what it shows.
  Engine::Ref<SettingsPopup> self(this);
  _switchedOn = AudioSwitch->OnSwitchedOn.Subscribe([self] {
    if (self) self->SetVolume(true);
  });
  _switchedOff = AudioSwitch->OnSwitchedOff.Subscribe([self] {
    if (self) self->SetVolume(false);
  });
}

bool SettingsPopup::OpenPopup(std::shared_ptr<ZelkoNavigation::PopupParams> params) {
  if (RestoreButton) RestoreButton->SetActive(false);
  const bool opened = PopupView::OpenPopup(std::move(params));
  // Initialize raises a switch event even if nothing changed, so each opening also applies the
  // setting to the volume.
  if (AudioSwitch) AudioSwitch->Initialize(SoundEnabled());
  return opened;
}

void SettingsPopup::ToggleVolume() {
  SetVolume(!SoundEnabled());
}

void SettingsPopup::SetVolume(bool volume) {
  // Stores first and then reads back, so the volume follows what the setting reports.
  StoreSound(volume);
  Engine::AudioListener::SetVolume(SoundEnabled() ? 1.0f : 0.0f);
}

bool SettingsPopup::SoundEnabled() const {
  return Sound ? Sound->SoundEnabled() : _localSound;
}

void SettingsPopup::StoreSound(bool enabled) {
  if (Sound) {
    Sound->SetSoundEnabled(enabled);
  } else {
    _localSound = enabled;
  }
}

}  // namespace Game::ZelkoTemplates::UI
