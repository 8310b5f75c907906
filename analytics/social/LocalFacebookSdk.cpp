/*
 * Imitates the SDK's start by answering from a deferred step with the outcome chosen at
 * construction, and keeps the hide callback so that ShowOwnInterface can use it later.
 */
#include "analytics/social/LocalFacebookSdk.h"

#include <memory>

#include "coroutine/CoroutineController.h"
#include "engine/storage/SdkCalls.h"

namespace ZelkoFacebook {

namespace {
constexpr const char* Service = "social";
}  // namespace

void LocalFacebookSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
  Engine::SdkCalls::Record(Service, "init");
  _onHideGame = std::move(onHideGame);
  // The answer comes in the next frame, unless the SDK is gone by then.
  auto done = std::make_shared<InitCompleteCallback>(std::move(onInitComplete));
  // This is empty if no shared_ptr owns the object, and the step below would then return without
  // ever calling back.
  std::weak_ptr<LocalFacebookSdk> weak = weak_from_this();
  ZelkoCoroutine::CoroutineController::DoAfterGivenTime(0.0f, [weak, done] {
    std::shared_ptr<LocalFacebookSdk> self = weak.lock();
    if (!self) return;
    // Set before the callback runs, because the callback takes no result and has to ask
    // IsInitialized.
    self->_initialized = self->_outcome == Outcome::Initialized;
    Engine::SdkCalls::Record(Service, "initComplete", {{"initialized", self->_initialized}});
    if (*done) (*done)();
  });
}

void LocalFacebookSdk::SetAdvertiserTrackingEnabled(bool enabled) {
  Engine::SdkCalls::Record(Service, "setAdvertiserTrackingEnabled", {{"enabled", enabled}});
}

void LocalFacebookSdk::ActivateApp() {
  Engine::SdkCalls::Record(Service, "activateApp");
}

void LocalFacebookSdk::ShowOwnInterface(bool covering) {
  // The meaning flips here: covering = true passes isGameShown = false. Before Init there is no
  // callback and nothing happens.
  if (_onHideGame) _onHideGame(!covering);
}

}  // namespace ZelkoFacebook
