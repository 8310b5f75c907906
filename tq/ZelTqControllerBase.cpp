#include "tq/ZelTqControllerBase.h"

#include <memory>

#include "coroutine/CoroutineController.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"

namespace ZelkoTQ {

void ZelTqControllerBase::SetIsInitialized(bool value) {
  if (_isInitialized == value) return;
  _isInitialized = value;
  if (value) Initialized.Raise();
}

void ZelTqControllerBase::DoAfterInitialized(Action action) {
  if (_isInitialized) {
    if (action) action();
    return;
  }
  auto token = std::make_shared<Engine::EventToken>();
  *token = Initialized.Add([token, action = std::move(action)] {
    if (!_isInitialized) return;
    Initialized.Remove(*token);
    if (action) action();
  });
}

void ZelTqControllerBase::ResetStaticState() {
  _isInitialized = false;
  Initialized.Clear();
}

void ZelTqControllerBase::Start() {
  Engine::Debug::Log("[ZelTqController] Initializing (offline stand-in: default remote settings)");
  // The offline fallback of the remote settings completes one physics step of game time later.
  ZelkoCoroutine::CoroutineController::DoAfterFixedUpdate([] { SetIsInitialized(true); },
                                                          "tqRemoteSettingsInitialization", false);
}

namespace {

// A new game starts with the gate closed.
const Engine::StaticFacades::Registrar registrar("ZelTqControllerBase",
                                                 [] { ZelTqControllerBase::ResetStaticState(); });

}  // namespace

}  // namespace ZelkoTQ
