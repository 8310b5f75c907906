/*
 * Handles the tracking permission request on a platform that has no such prompt.
 * TryToInitiateAuthorization logs and then runs the caller's callback at once, so start-up code
 * that waits for it goes on. The request paths read remote switches that Initialize creates on
 * first use, and the record of an earlier request lives in Prefs, so it survives ResetStaticState.
 */
#include "tq/ZelTqIDFAController.h"

#include <utility>

#include "engine/core/StaticFacades.h"
#include "engine/storage/Prefs.h"

namespace ZelkoTQ {

ZelkoLog::ZelLog& ZelTqIDFAController::Log() {
  static ZelkoLog::ZelLog log("ZelTqIDFAController", ZelkoLog::DebugLevels::Debug);
  return log;
}

bool ZelTqIDFAController::IDFAAuthorizationRequested() {
  return Engine::Prefs::GetInt(_idfaAuthorizationRequestedKey, 0) == 1;
}

void ZelTqIDFAController::SetIDFAAuthorizationRequested(bool value) {
  Engine::Prefs::SetInt(_idfaAuthorizationRequestedKey, value ? 1 : 0);
}

bool ZelTqIDFAController::IDFAAuthorizationInGameInitialShown() {
  return Engine::Prefs::GetInt(_idfaAuthorizationInGameInitialShownKey, 0) == 1;
}

int32_t ZelTqIDFAController::IDFAAuthorizationTotalTryCount() {
  return Engine::Prefs::GetInt(_idfaAuthorizationTotalTryCountKey, 0);
}

void ZelTqIDFAController::TryToInitiateAuthorization(bool /*overrideInterval*/, bool /*atStart*/,
                                                     Action callback) {
  // Replaces a callback still pending. It runs before this method returns, whatever
  // IsAuthorizationNeeded answers.
  _callback = std::move(callback);
  IsAuthorizationNeeded();
  ExecuteCallback();
}

void ZelTqIDFAController::ExecuteCallback() {
  // Taken out first: the callback may start another request that remembers a new one.
  Action callback = std::exchange(_callback, nullptr);
  if (callback) callback();
}

bool ZelTqIDFAController::IsAuthorizationNeeded() {
  Log().Debug("Request Authorization is ONLY avaliable in iOS");
  return false;
}

void ZelTqIDFAController::RequestAuthorization(bool /*atStart*/, bool /*isInitial*/) {
  // The remote values are null until Initialize has run, so it must come before the dereference
  // below.
  Initialize();
  if (!_idfaAuthorizationEnabled->Value() || IDFAAuthorizationRequested()) return;
  // Set once and stored in Prefs, so later calls, even in another run, return early.
  SetIDFAAuthorizationRequested(true);
  IsAuthorizationNeeded();
}

void ZelTqIDFAController::TriggerRequestAuthorization(bool atStart, bool isInitial) {
  Initialize();
  // With the custom UI off, which is the default, the request goes ahead directly. With it on,
  // only the event is raised and the stored flag is left for a later RequestAuthorization.
  if (!_idfaAuthorizationWithCustomUi->Value()) {
    RequestAuthorization(false, false);
    return;
  }
  IDFACustomUiAuthorizationInitiated.Raise(atStart, isInitial);
}

void ZelTqIDFAController::Initialize() {
  // This one pointer stands for all four, so they must be created and reset together.
  if (_idfaAuthorizationEnabled) return;
  _idfaAuthorizationInterval = std::make_unique<RemoteSettings::RemoteInt>("idfaAuthorizationInterval", 3);
  _idfaAuthorizationInitialThreshold =
      std::make_unique<RemoteSettings::RemoteInt>("idfaAuthorizationInitialThreshold", 1);
  _idfaAuthorizationEnabled = std::make_unique<RemoteSettings::RemoteBool>("idfaAuthorizationEnabled", true);
  _idfaAuthorizationWithCustomUi =
      std::make_unique<RemoteSettings::RemoteBool>("idfaAuthorizationWithCustomUi", false);
}

void ZelTqIDFAController::ResetStaticState() {
  IDFAAuthorizationStatus = Status::NotNecessary;
  AuthorizationStatusChanged.Clear();
  IDFACustomUiAuthorizationInitiated.Clear();
  IDFANativeUiAuthorizationInitiated.Clear();
  // Dropping the four values lets the next Initialize create them anew.
  _idfaAuthorizationInterval.reset();
  _idfaAuthorizationInitialThreshold.reset();
  _idfaAuthorizationEnabled.reset();
  _idfaAuthorizationWithCustomUi.reset();
  _callback = nullptr;
}

namespace {

// A new game starts with the status NotNecessary, no listeners and no pending callback.
const Engine::StaticFacades::Registrar zelTqIDFAControllerRegistrar("ZelTqIDFAController", [] {
  ZelTqIDFAController::ResetStaticState();
});

}  // namespace

}  // namespace ZelkoTQ
