#pragma once

#include <memory>

#include "analytics/social/FacebookSdk.h"
#include "engine/core/Event.h"
#include "tq/Models/IDFAAuthorizationStatus.h"
#include "utils/ZelLog.h"

namespace ZelkoFacebook {

// Starts the Facebook SDK once per application start, tells it whether advertiser tracking is allowed
// (waiting for the player's tracking answer where the platform asks for one) and then activates the
// app, exactly once. While the SDK's own interface covers the game, the game's time stands still.
class ZelFacebookController {
 public:
  ZelFacebookController() = delete;

  // The start routine. The engine has no hook after the first scene's load, so the boot calls it
  // right after building the scene.
  static void Initialize();

  // The SDK it starts: the local stand-in unless one is set.
  static std::shared_ptr<FacebookSdk> Sdk();
  static void SetSdk(std::shared_ptr<FacebookSdk> sdk);
  // No SDK and no waiting subscription (registered with StaticFacades).
  static void ResetStaticState();

 private:
  static void OnInitComplete();
  static void OnHideUnity(bool isGameShown);
  static void PostInitialization();
  static void OnAuthorizationStatusChanged(ZelkoTQ::Models::IDFAAuthorizationStatus status);
  static void Activate();

  static ZelkoLog::ZelLog& _log();

  static inline Engine::EventToken _authorizationToken{};
};

}  // namespace ZelkoFacebook
