/*
 * Binds a variable to the provider: one update at once, then one per arrival of settings.
 */
#include "tq/RemoteSettings/RemoteVariable.h"

#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"

namespace ZelkoTQ::RemoteSettings {

void RemoteVariable::Attach() {
  if (RemoteKey.empty()) return;
  Update();
  _subscription = ZelTq::RemoteSettings().RemoteSettingsReceived.Subscribe([this](bool) { Update(); });
}

void RemoteVariable::Update() {
  ZelRemoteSettingsProvider& provider = ZelTq::RemoteSettings();
  // The event is also raised with false, and then the current value stays.
  if (!provider.IsRemoteSettingsReceived) return;
  if (!provider.HasKey(RemoteKey)) {
    _log.Error("Key: '" + RemoteKey + "' does not exist in MorRemoteSettings.");
    return;
  }
  UpdateValue();
  // Set before the event, so handlers see the new state.
  IsUpdated = true;
  ValueUpdated.Raise();
}

}  // namespace ZelkoTQ::RemoteSettings
