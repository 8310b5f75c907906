/*
 * Takes the SDK from start to app activation through a chain of static callbacks. Initialize
 * reaches PostInitialization directly when the SDK is already up, otherwise through
 * OnInitComplete. PostInitialization either sets the tracking flag and activates the app, or
 * subscribes to the player's answer and leaves both to OnAuthorizationStatusChanged. On each path
 * the tracking flag is set before ActivateApp. The state shared between the steps is the SDK slot
 * and the token of the waiting subscription.
 */
#include "analytics/social/ZelFacebookController.h"

#include "analytics/social/LocalFacebookSdk.h"
#include "engine/core/StaticFacades.h"
#include "engine/time/Time.h"
#include "tq/ZelTqIDFAController.h"

namespace ZelkoFacebook {
namespace {

using Status = ZelkoTQ::Models::IDFAAuthorizationStatus;
using ZelkoTQ::ZelTqIDFAController;

std::shared_ptr<FacebookSdk>& SdkSlot() {
  static std::shared_ptr<FacebookSdk> sdk;
  return sdk;
}

const char* TrueOrFalse(bool value) {
  return value ? "True" : "False";
}

const Engine::StaticFacades::Registrar registrar("ZelFacebookController",
                                                 [] { ZelFacebookController::ResetStaticState(); });

}  // namespace

ZelkoLog::ZelLog& ZelFacebookController::_log() {
  static ZelkoLog::ZelLog log("ZelFacebookController", ZelkoLog::DebugLevels::Debug);
  return log;
}

std::shared_ptr<FacebookSdk> ZelFacebookController::Sdk() {
  auto& sdk = SdkSlot();
  if (!sdk) sdk = std::make_shared<LocalFacebookSdk>();
  return sdk;
}

void ZelFacebookController::SetSdk(std::shared_ptr<FacebookSdk> sdk) {
  SdkSlot() = std::move(sdk);
}

void ZelFacebookController::ResetStaticState() {
  SdkSlot().reset();
  // A handler left subscribed would, on a later answer, have Sdk() create a new SDK and activate
  // the app on it.
  if (_authorizationToken) ZelTqIDFAController::AuthorizationStatusChanged.Remove(_authorizationToken);
  _authorizationToken = {};
}

void ZelFacebookController::Initialize() {
  std::shared_ptr<FacebookSdk> sdk = Sdk();
  if (sdk->IsInitialized()) {
    PostInitialization();
    _log().Debug("Facebook SDK is already INITIALIZED!", "Initialize");
  } else {
    sdk->Init(&ZelFacebookController::OnInitComplete, &ZelFacebookController::OnHideUnity);
    _log().Debug("Initializing Facebook SDK", "Initialize");
  }
}

void ZelFacebookController::OnInitComplete() {
  // The callback runs after failure as well as success and carries no result, so the SDK itself is
  // asked.
  const bool initialized = Sdk()->IsInitialized();
  _log().Debug(std::string("Facebook initialize result: ") + TrueOrFalse(initialized));
  if (initialized) {
    PostInitialization();
  } else {
    _log().Error("Failed to Initialize the Facebook SDK");
  }
}

void ZelFacebookController::OnHideUnity(bool isGameShown) {
  Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void ZelFacebookController::PostInitialization() {
  if (ZelTqIDFAController::IsAuthorizationNeeded()) {
    const Status status = ZelTqIDFAController::IDFAAuthorizationStatus;
    if (status == Status::NotDetermined) {
      _log().Debug("Wait for authorization!");
      // A held token means the handler is already waiting. Adding it again would overwrite the
      // token, and the first subscription could no longer be removed.
      if (!_authorizationToken)
        _authorizationToken =
            ZelTqIDFAController::AuthorizationStatusChanged.Add(&OnAuthorizationStatusChanged);
      return;
    }
    // Every status other than Authorized turns tracking off, but the app is still activated below.
    const bool authorized = status == Status::Authorized;
    _log().Debug(std::string("AdvertiserTrackingEnabled: ") + TrueOrFalse(authorized));
    Sdk()->SetAdvertiserTrackingEnabled(authorized);
  } else {
    Sdk()->SetAdvertiserTrackingEnabled(true);
  }
  Activate();
}

void ZelFacebookController::OnAuthorizationStatusChanged(Status status) {
  // Unsubscribing first makes the handler act on one change only. Clearing the token then lets
  // PostInitialization subscribe again and leaves ResetStaticState nothing to remove.
  ZelTqIDFAController::AuthorizationStatusChanged.Remove(_authorizationToken);
  _authorizationToken = {};
  const bool authorized = status == Status::Authorized;
  _log().Debug(std::string("FacebookAdvertiserTrackingEnabled: ") + TrueOrFalse(authorized));
  Sdk()->SetAdvertiserTrackingEnabled(authorized);
  Activate();
}

void ZelFacebookController::Activate() {
  Sdk()->ActivateApp();
  _log().Info("Facebook activated");
}

}  // namespace ZelkoFacebook
