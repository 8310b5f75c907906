#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Connection.h"
#include "engine/routine/Routine.h"
#include "tq/Models/IDFAAuthorizationStatus.h"
#include "tq/Models/UpdateSession/ImpressionData.h"
#include "utils/JsonObject.h"
#include "utils/Models/AdFormat.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// The backend's reports other than sessions and progress: payments, the install's attribution, the
// push token, the A/B assignment and the advertising id. Each kind runs as one routine under its
// default key; attribution, push and advertising-id reports retry every 10 s of real time through one
// keyed timer per kind, so extra triggers never start parallel chains. The one instance is
// ZelTq::Reporting().
class ZelTqReporting {
 public:
  using PaymentCallback =
      std::function<void(bool success, const std::optional<ZelkoUtils::JsonObject>& result)>;
  using ResultCallback = std::function<void(bool success)>;

  static constexpr float _retryInterval = 10.0f;
  static constexpr double ReportTimeoutSeconds = 10.0;
  // Routine names (their default keys) and the retry timers' keys.
  static constexpr const char* PaymentRoutineName = "ZelTqReporting.PaymentRoutine";
  static constexpr const char* AttributionRoutineName = "ZelTqReporting.UpdatePlayerAttributionRoutine";
  static constexpr const char* PushRoutineName = "ZelTqReporting.UpdatePushTokenRoutine";
  static constexpr const char* AbTestRoutineName = "ZelTqReporting.UpdateAbTestAttributesCoroutine";
  static constexpr const char* AdvertisingIdRoutineName = "ZelTqReporting.ReportAdvertisingIdCoroutine";
  static constexpr const char* AttributionRetryKey = "ZelTqReporting.AttributionRetry";
  static constexpr const char* PushRetryKey = "ZelTqReporting.PushTokenRetry";
  static constexpr const char* AdvertisingIdRetryKey = "ZelTqReporting.AdvertisingIdRetry";

  // Subscribes to the advertising id (and to the authorization status while it is undetermined).
  // The facade set-up creates the session reporting right after it (ZelTq::SessionReporting()).
  ZelTqReporting();
  ZelTqReporting(const ZelTqReporting&) = delete;
  ZelTqReporting& operator=(const ZelTqReporting&) = delete;

  // Reports a purchase after initialization; the callback gets the outcome and the backend's answer.
  // A payment asked for while another runs is answered at once with failure. Never retried.
  void Payment(bool isSubscription, std::string receipt, bool userInitiated, std::optional<double> price,
               std::optional<std::string> currency, PaymentCallback callback);
  bool IsPaymentInProgress() const;

  // The game's ad events, passed on unchanged to the session reporting.
  void SaveAdWatched(const Models::UpdateSession::ImpressionData& impressionData);
  void SaveAdWatched(ZelkoUtils::Models::AdFormat adFormat);
  void UpdateEstimatedAdRevenue(double revenue, ZelkoUtils::Models::AdFormat adFormat);
  // Sends the stored conversion data once per install.
  void UpdatePlayerAttribution();
  // Sends the push token once per install (the OneSignal id is only logged).
  void UpdatePushToken(std::string pushToken, std::string oneSignalId);
  // Tells the backend the player's A/B assignment; the callback gets whether it was answered 200.
  // Refused at once (false) before initialization or while another such report runs.
  void UpdateAbTestAttributes(int abTestId, int abTestGroup, ResultCallback callback);

  // The last successful attribution answer.
  static const ZelkoUtils::JsonObject& AppsFlyerAttributionParameters() {
    return _appsFlyerAttributionParameters;
  }

  static void ResetStaticState();

  ZelkoLog::ZelLog Log{"ZelTq", ZelkoLog::DebugLevels::Debug};

 private:
  Engine::Routine PaymentRoutine(bool isSubscription, std::string receipt, bool userInitiated,
                                 std::optional<double> price, std::optional<std::string> currency,
                                 PaymentCallback callback);
  Engine::Routine UpdatePlayerAttributionRoutine();
  Engine::Routine UpdatePushTokenRoutine(std::string pushToken, std::string oneSignalId);
  Engine::Routine UpdateAbTestAttributesCoroutine(int abTestId, int abTestGroup, ResultCallback callback);
  Engine::Routine ReportAdvertisingIdCoroutine(bool skipAdvertisingIdUpdated);

  void OnAdvertisingIdReceived();
  void OnAuthorizationStatusChanged(Models::IDFAAuthorizationStatus status);
  void UpdateAdvertisingId(bool skipAdvertisingIdUpdated);
  // Calls `action` after the retry interval unless this kind's retry is already waiting.
  void ScheduleRetry(const char* key, std::function<void()> action);

  static inline ZelkoUtils::JsonObject _appsFlyerAttributionParameters;
  Engine::Connection _advertisingIdConnection;
  Engine::Connection _authorizationConnection;
};

}  // namespace ZelkoTQ
