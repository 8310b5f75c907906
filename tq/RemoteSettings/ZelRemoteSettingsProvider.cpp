/*
 * Announces settings in two stages: arrival at once, initialization one fixed update later, which
 * gives arrival listeners time to act first.
 */
#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"

#include "coroutine/CoroutineController.h"

namespace ZelkoTQ::RemoteSettings {

ZelRemoteSettingsProvider::ZelRemoteSettingsProvider() = default;

void ZelRemoteSettingsProvider::DoAfterInitialized(std::function<void()> action) {
  if (IsInitialized) {
    if (action) action();
    return;
  }
  // The handler needs its own token, which exists only after Add returns, so both share it through
  // a pointer.
  auto token = std::make_shared<Engine::EventToken>();
  *token = Initialized.Add([this, token, action = std::move(action)](bool) {
    Initialized.Remove(*token);
    if (action) action();
  });
}

void ZelRemoteSettingsProvider::SetRemoteSettingsReceived(bool isSuccess) {
  // Set before raising, since listeners such as RemoteVariable check it.
  IsRemoteSettingsReceived = isSuccess;
  RemoteSettingsReceived.Raise(isSuccess);
  std::weak_ptr<bool> alive = _alive;
  ZelkoCoroutine::CoroutineController::DoAfterFixedUpdate(
      [this, alive, isSuccess] {
        // The provider may be destroyed during the wait.
        if (alive.expired()) return;
        IsInitialized = true;
        Initialized.Raise(isSuccess);
      },
      "tqRemoteSettingsInitialization", false);
}

}  // namespace ZelkoTQ::RemoteSettings
