#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "tq/Models/IDFAAuthorizationStatus.h"
#include "tq/RemoteSettings/RemoteBool.h"
#include "tq/RemoteSettings/RemoteInt.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// The one place for the advertising-tracking permission. Only iOS asks for it; every platform here
// keeps the status NotNecessary, logs that the request exists on iOS alone and runs a start-up
// request's callback at once. The events, keys and entry points are what the listeners rely on.
class ZelTqIDFAController {
 public:
  using Action = std::function<void()>;
  using Status = Models::IDFAAuthorizationStatus;

  static inline Status IDFAAuthorizationStatus = Status::NotNecessary;

  // Stored under "idfaAuthorizationRequested" as 1/0; true only for 1.
  static bool IDFAAuthorizationRequested();
  // Stored under "idfaAuthorizationInGameInitialShown" as 1/0.
  static bool IDFAAuthorizationInGameInitialShown();

  static inline Engine::Event<Status> AuthorizationStatusChanged;
  static inline Engine::Event<bool, bool> IDFACustomUiAuthorizationInitiated;
  static inline Engine::Event<bool, bool, int> IDFANativeUiAuthorizationInitiated;

  // Remembers the callback, asks whether authorization is needed, then runs the callback.
  static void TryToInitiateAuthorization(bool overrideInterval, bool atStart, Action callback);
  // Runs the remembered callback once, if there is one.
  static void ExecuteCallback();
  // Logs that the request exists on iOS only; false everywhere here.
  static bool IsAuthorizationNeeded();
  // When enabled and not yet requested: marks the request made (once per install) and asks.
  static void RequestAuthorization(bool atStart, bool isInitial);

  static ZelkoLog::ZelLog& Log();
  static void ResetStaticState();

 private:
  static void SetIDFAAuthorizationRequested(bool value);
  static int32_t IDFAAuthorizationTotalTryCount();
  static void TriggerRequestAuthorization(bool atStart, bool isInitial);
  // Creates the remote variables; every reader calls it first, so they exist on first use.
  static void Initialize();

  static inline const std::string _idfaAuthorizationRequestedKey = "idfaAuthorizationRequested";
  static inline const std::string _idfaAuthorizationTotalTryCountKey = "idfaAuthorizationTotalTryCount";
  static inline const std::string _idfaAuthorizationInGameInitialShownKey =
      "idfaAuthorizationInGameInitialShown";

  static inline std::unique_ptr<RemoteSettings::RemoteInt> _idfaAuthorizationInterval;
  static inline std::unique_ptr<RemoteSettings::RemoteInt> _idfaAuthorizationInitialThreshold;
  static inline std::unique_ptr<RemoteSettings::RemoteBool> _idfaAuthorizationEnabled;
  static inline std::unique_ptr<RemoteSettings::RemoteBool> _idfaAuthorizationWithCustomUi;
  static inline Action _callback;

  friend class ZelTqIDFAControllerTestAccess;
};

}  // namespace ZelkoTQ
