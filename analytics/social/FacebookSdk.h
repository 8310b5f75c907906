#pragma once

#include <functional>

namespace ZelkoFacebook {

// The calls the game makes of the Facebook SDK, so a real binding or the local stand-in
// (LocalFacebookSdk) can sit behind them.
class FacebookSdk {
 public:
  using InitCompleteCallback = std::function<void()>;
  // True when the game is shown again, false while the SDK's own interface hides it.
  using HideGameCallback = std::function<void(bool isGameShown)>;

  virtual ~FacebookSdk() = default;

  virtual bool IsInitialized() const = 0;
  // Starts the SDK; `onInitComplete` runs once when it is done, successfully or not.
  virtual void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace ZelkoFacebook
