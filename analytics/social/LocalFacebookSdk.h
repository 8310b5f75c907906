#pragma once

#include <memory>

#include "analytics/social/FacebookSdk.h"

namespace ZelkoFacebook {

// The Facebook SDK's stand-in: sends nothing anywhere and records every call that tells the SDK
// something through Engine::SdkCalls, as service "social". Init completes one frame later, as the
// real SDK's does, and succeeds unless the stand-in is made to fail. Made with std::make_shared.
class LocalFacebookSdk : public FacebookSdk, public std::enable_shared_from_this<LocalFacebookSdk> {
 public:
  enum class Outcome { Initialized, Fails };

  explicit LocalFacebookSdk(Outcome outcome = Outcome::Initialized) : _outcome(outcome) {}

  bool IsInitialized() const override { return _initialized; }
  void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) override;
  void SetAdvertiserTrackingEnabled(bool enabled) override;
  void ActivateApp() override;

  // The SDK's own interface covers the game (shown = false) or leaves it (true).
  void ShowOwnInterface(bool covering);

 private:
  Outcome _outcome;
  bool _initialized = false;
  HideGameCallback _onHideGame;
};

}  // namespace ZelkoFacebook
