/*
 * Sends five kinds of report about the player to the backend: payments, attribution, push token,
 * A/B assignment and advertising id. A public call or a subscribed event starts a named routine,
 * which checks its preconditions, builds a form with PlayerRequest, posts it and suspends until
 * the answer is there. On resuming, the routine asks Live whether its facade is still the current
 * one before it touches `self`. What was already sent is remembered as flags in ZelTqConfig, set
 * after a successful answer and tested before the next request. Failed attribution, push and
 * advertising-id reports start over through ScheduleRetry, while payments and A/B updates hand
 * their outcome to a callback.
 */
#include "tq/ZelTqReporting.h"

#include <utility>

#include "coroutine/CoroutineController.h"
#include "engine/core/StaticFacades.h"
#include "engine/net/Http.h"
#include "engine/text/NumberFormatter.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"
#include "tq/ZelTqEndpoints.h"
#include "tq/ZelTqHelper.h"
#include "tq/ZelTqIDFAController.h"

namespace ZelkoTQ {
namespace {

using Controller = ZelkoCoroutine::CoroutineController;

constexpr const char* NoAdvertisingId = "00000000-0000-0000-0000-000000000000";

// Every body: the common fields, then the player.
Engine::HttpForm PlayerRequest() {
  // The player id is read at the moment the form is built, which the routines below do only after
  // their IsInitialized check.
  Engine::HttpForm form = ZelTq::CreateRequest();
  form.AddField("playerId", std::to_string(ZelTq::PlayerId));
  return form;
}

// Works for routine names and for retry timer keys alike, since both are looked up in the
// controller's one table.
bool IsRegistered(const char* key) {
  return Controller::Coroutines().count(key) != 0;
}

std::string FailureText(const Engine::HttpResponse& response) {
  // Starts with a line break, so callers append it directly to their own message.
  return "\nresponseCode: " + std::to_string(response.status) + "\nerror: " + response.error +
         "\ntext: " + ZelTqHelper::Clip(response.body);
}

// The live facade, or null once the one that started a routine or timer has been replaced.
ZelTqReporting* Live(const ZelTqReporting* expected) {
  // `expected` is compared by address and not dereferenced, so a caller can pass a pointer whose
  // object may be gone and use it only if the result is not null.
  ZelTqReporting* current = ZelTq::Reporting();
  return current == expected ? current : nullptr;
}

}  // namespace

ZelTqReporting::ZelTqReporting() {
  _advertisingIdConnection =
      ZelTqConfig::AdvertisingIdReceived.Subscribe([this] { OnAdvertisingIdReceived(); });
  // Once the status is determined there is no change to wait for, and the advertising-id event
  // above is then the only trigger subscribed here.
  if (ZelTqIDFAController::IDFAAuthorizationStatus == Models::IDFAAuthorizationStatus::NotDetermined) {
    _authorizationConnection = ZelTqIDFAController::AuthorizationStatusChanged.Subscribe(
        [this](Models::IDFAAuthorizationStatus status) { OnAuthorizationStatusChanged(status); });
  }
}

void ZelTqReporting::SaveAdWatched(const Models::UpdateSession::ImpressionData& impressionData) {
  // Without a session reporting the event is dropped silently; the two methods below do the same.
  if (ZelTqSessionReporting* sessions = ZelTq::SessionReporting()) sessions->SaveAdWatched(impressionData);
}

void ZelTqReporting::SaveAdWatched(ZelkoUtils::Models::AdFormat adFormat) {
  if (ZelTqSessionReporting* sessions = ZelTq::SessionReporting()) sessions->SaveAdWatched(adFormat);
}

void ZelTqReporting::UpdateEstimatedAdRevenue(double revenue, ZelkoUtils::Models::AdFormat adFormat) {
  if (ZelTqSessionReporting* sessions = ZelTq::SessionReporting())
    sessions->UpdateEstimatedAdRevenue(revenue, adFormat);
}

// Stays false for a payment that still waits for initialization, because its routine is started
// only after that.
bool ZelTqReporting::IsPaymentInProgress() const {
  return Controller::IsCoroutineRunning(PaymentRoutineName);
}

void ZelTqReporting::Payment(bool isSubscription, std::string receipt, bool userInitiated,
                             std::optional<double> price, std::optional<std::string> currency,
                             PaymentCallback callback) {
  // The closure has to be mutable: in a const closure the captured receipt, currency and callback
  // would be const, and the moves into PaymentRoutine below would turn into copies.
  ZelTq::DoAfterInitialized([this, isSubscription, receipt = std::move(receipt), userInitiated, price,
                             currency = std::move(currency), callback = std::move(callback)]() mutable {
    // The facade may have been replaced during the wait for initialization, so this test has to
    // come before any use of a member, Log included.
    if (Live(this) == nullptr) return;
    // An empty receipt is answered with failure here and never reaches the backend, whether or not
    // another payment is running.
    if (receipt.empty()) {
      Log.Error("Receipt is EMPTY!");
      if (callback) callback(false, std::nullopt);
      return;
    }
    // The routine manager would refuse the second start and leave its caller waiting for ever.
    if (IsRegistered(PaymentRoutineName)) {
      Log.Error("Another payment is in progress; this one is refused.", "Payment");
      if (callback) callback(false, std::nullopt);
      return;
    }
    Log.Debug("Payment is started");
    Controller::StartCoroutine(PaymentRoutine(isSubscription, std::move(receipt), userInitiated, price,
                                              std::move(currency), std::move(callback)));
  });
}

Engine::Routine ZelTqReporting::PaymentRoutine(bool isSubscription, std::string receipt, bool userInitiated,
                                               std::optional<double> price,
                                               std::optional<std::string> currency,
                                               PaymentCallback callback) {
  // The lambda captures nothing and takes everything as parameters on purpose. Parameters are
  // copied or moved into the coroutine's frame and live across the co_yield, whereas captures
  // would belong to the temporary lambda object, which is destroyed at the end of this statement.
  // The name given at the end is the key that IsRegistered and IsPaymentInProgress look for. The
  // other routines are built the same way.
  return [](ZelTqReporting* self, bool isSubscription, std::string receipt, bool userInitiated,
            std::optional<double> price, std::optional<std::string> currency,
            PaymentCallback callback) -> Engine::Routine {
    if (!ZelTq::IsInitialized()) {
      self->Log.Error("Zelko TQ is NOT initialized yet!", "PaymentRoutine");
      co_return;
    }
    const std::string priceText = price ? Engine::NumberFormatter::FormatDouble(*price) : "";
    // The log gets a shortened receipt; the form below carries the full one.
    self->Log.Debug(std::string("Payment:\nIsSubscription: ") + (isSubscription ? "True" : "False") +
                    "\nPrice: " + priceText + "\nCurrency: " + currency.value_or("") + "\nIsNewPayment: " +
                    (userInitiated ? "True" : "False") + "\nReceipt: " + ZelTqHelper::Shorten(receipt));
    Engine::HttpForm form = PlayerRequest();
    form.AddField("isSubscription", isSubscription ? "1" : "0");
    form.AddField("receipt", receipt);
    // An absent price or currency leaves its field out of the form instead of sending it empty.
    // Only the log shows it as an empty text.
    if (price) form.AddField("price", priceText);
    if (currency) form.AddField("currency", *currency);
    form.AddField("userInitiated", userInitiated ? "1" : "0");
    // No time-out of its own: the client's default bounds it.
    Engine::HttpRequest request =
        Engine::Http::PostForm(ZelTqEndpoints::Url(ZelTqEndpoints::Payment), form, 0.0);
    self->Log.Debug("Sending PAYMENT request");
    co_yield request;
    // `self` may have been replaced while the request was out, so nothing may go through it, not
    // even a log line, before this test.
    if (Live(self) == nullptr) co_return;
    const Engine::HttpResponse& response = request.Response();
    if (response.status != 200) {
      self->Log.Error("Payment REJECTED! responseCode: " + std::to_string(response.status) +
                      " errorCode: " + ZelTqHelper::Clip(response.body));
      if (callback) callback(false, std::nullopt);
      co_return;
    }
    std::optional<ZelkoUtils::JsonObject> result;
    // Status 200 alone is not an approval: GetServerResult must accept the body too. If it does
    // not, the callback at the end gets false together with whatever `result` holds, unlike the
    // rejection above, which passes no result.
    if (ZelTqHelper::GetServerResult(response.body, result)) {
      if (callback) callback(true, result);
      // Tested a second time because the callback is the caller's code and may itself have led to
      // a new facade.
      if (Live(self) != nullptr) self->Log.Info("Payment APPROVED!");
      co_return;
    }
    if (callback) callback(false, result);
  }(this, isSubscription, std::move(receipt), userInitiated, price, std::move(currency), std::move(callback))
                                             .Named(PaymentRoutineName);
}

void ZelTqReporting::UpdatePlayerAttribution() {
  // No check for a running report is needed here: the routine manager refuses a second start under
  // the same name, and there is no callback that would be left without an answer.
  Controller::StartCoroutine(UpdatePlayerAttributionRoutine());
}

Engine::Routine ZelTqReporting::UpdatePlayerAttributionRoutine() {
  return [](ZelTqReporting* self) -> Engine::Routine {
    if (!ZelTq::IsInitialized()) {
      self->Log.Error("Zelko TQ is NOT initialized yet!", "UpdatePlayerAdjustAttributionRoutine");
      co_return;
    }
    ZelTqConfig& config = *ZelTq::Config();
    const std::string conversionData = config.ConversionData().value_or("");
    // With nothing to send, or with the flag below already set, the routine ends without
    // scheduling a retry; only a failed request does that.
    if (conversionData.empty()) {
      self->Log.Error("Conversion Data is EMPTY!");
      co_return;
    }
    if (config.IsAttributionUpdated()) {
      self->Log.Error("Player Attribution data is ALREADY updated!");
      co_return;
    }
    Engine::HttpForm form = PlayerRequest();
    form.AddField("conversionData", conversionData);
    Engine::HttpRequest request = Engine::Http::PostForm(
        ZelTqEndpoints::Url(ZelTqEndpoints::UpdatePlayerAppsFlyerAttributes), form, ReportTimeoutSeconds);
    self->Log.Debug("Sending UpdatePlayerAppsFlyerAttributes request");
    co_yield request;
    // The config may also have changed during the request. It is therefore tested and fetched
    // again as `answered`, and the `config` reference from before the co_yield is not used any
    // more.
    if (Live(self) == nullptr || ZelTq::Config() == nullptr) co_return;
    const Engine::HttpResponse& response = request.Response();
    std::optional<ZelkoUtils::JsonObject> result;
    if (response.status == 200 && ZelTqHelper::GetServerResult(response.body, result)) {
      ZelTqConfig& answered = *ZelTq::Config();
      _appsFlyerAttributionParameters = *result;
      // Set before the members are read and whatever they turn out to be, so a missing or wrongly
      // typed member does not cause another request: the check near the top ends later runs.
      answered.SetIsAttributionUpdated(true);
      // A member of another type than text is not a value to keep: the stored one stays.
      const auto keep = [&](const char* name, void (ZelTqConfig::*set)(const std::string&)) {
        // Example: for {"refSource": "a", "refCampaign": 5, "refAdGroup": null} the source "a" is
        // stored, the campaign is logged as a warning and keeps its stored value, and the ad group
        // and the absent creative are passed over silently.
        const ZelkoUtils::JsonValue* value = result->Find(name);
        if (value == nullptr) return;
        if (value->IsString()) {
          (answered.*set)(value->AsString());
        } else if (!value->IsNull()) {
          self->Log.Warning(std::string("Attribution member ") + name + " is not a text; ignored.");
        }
      };
      keep("refSource", &ZelTqConfig::SetRefSource);
      keep("refCampaign", &ZelTqConfig::SetRefCampaign);
      keep("refAdGroup", &ZelTqConfig::SetRefAdGroup);
      keep("refCreative", &ZelTqConfig::SetRefCreative);
      self->Log.Debug(
          "Player Attribution data is updated successfully:\nRefSource:" + answered.RefSource().value_or("") +
          "\nRefCampaign:" + answered.RefCampaign().value_or("") + "\nRefAdGroup:" +
          answered.RefAdGroup().value_or("") + "\nRefCreative:" + answered.RefCreative().value_or(""));
      co_return;
    }
    self->Log.Error("UpdatePlayerAppsFlyerAttribution FAILED!" + FailureText(response));
    // The retry runs the whole routine again, so the conversion data and the flag are read afresh.
    // The closure holds a plain pointer and must ask Live before using it.
    self->ScheduleRetry(AttributionRetryKey, [self] {
      if (Live(self) != nullptr) self->UpdatePlayerAttribution();
    });
  }(this)
                                         .Named(AttributionRoutineName);
}

void ZelTqReporting::UpdatePushToken(std::string pushToken, std::string oneSignalId) {
  Log.Debug(
      "Token: " + ZelTqHelper::Shorten(pushToken) + ", OneSignalId: " + ZelTqHelper::Shorten(oneSignalId),
      "UpdatePushToken");
  ZelTq::DoAfterInitialized([this, pushToken = std::move(pushToken), oneSignalId = std::move(oneSignalId)] {
    if (Live(this) == nullptr) return;
    Controller::StartCoroutine(UpdatePushTokenRoutine(pushToken, oneSignalId));
  });
}

Engine::Routine ZelTqReporting::UpdatePushTokenRoutine(std::string pushToken, std::string oneSignalId) {
  return
      [](ZelTqReporting* self, std::string pushToken, std::string oneSignalId) -> Engine::Routine {
        if (pushToken.empty()) {
          self->Log.Error("Push token can NOT be empty");
          co_return;
        }
        if (!ZelTq::IsInitialized()) {
          self->Log.Error("Zelko TQ is NOT initialized yet!", "UpdatePushTokenRoutine");
          co_return;
        }
        // The flag tells that a token was sent, not which one, so a different token ends here as
        // well while the flag is set.
        if (ZelTq::Config()->IsPushTokenSent()) {
          self->Log.Error("PushToken is ALREADY updated!", "UpdatePushTokenRoutine");
          co_return;
        }
        Engine::HttpForm form = PlayerRequest();
        form.AddField("pushToken", pushToken);
        Engine::HttpRequest request = Engine::Http::PostForm(
            ZelTqEndpoints::Url(ZelTqEndpoints::UpdatePlayerPushAttributes), form, ReportTimeoutSeconds);
        self->Log.Debug("Token: " + ZelTqHelper::Shorten(pushToken), "UpdatePushTokenRoutine");
        co_yield request;
        if (Live(self) == nullptr || ZelTq::Config() == nullptr) co_return;
        const Engine::HttpResponse& response = request.Response();
        std::optional<ZelkoUtils::JsonObject> result;
        if (response.status != 200 || !ZelTqHelper::GetServerResult(response.body, result)) {
          self->Log.Error("Push Attributes Update FAILED!" + FailureText(response));
          // Goes back through UpdatePushToken with copies of both values, as this routine's frame
          // is gone by the time the timer fires.
          self->ScheduleRetry(PushRetryKey, [self, pushToken, oneSignalId] {
            if (Live(self) != nullptr) self->UpdatePushToken(pushToken, oneSignalId);
          });
          co_return;
        }
        self->Log.Debug("Push Token is updated successfully");
        ZelTq::Config()->SetIsPushTokenSent(true);
      }(this, std::move(pushToken), std::move(oneSignalId))
                                                                                      .Named(PushRoutineName);
}

void ZelTqReporting::UpdateAbTestAttributes(int abTestId, int abTestGroup, ResultCallback callback) {
  // Neither would ever call back: the routine ends at once before initialization, and the routine
  // manager refuses a second start while one runs.
  if (!ZelTq::IsInitialized()) {
    Log.Error("Zelko TQ is NOT initialized yet!", "UpdateAbTestAttributesCoroutine");
    if (callback) callback(false);
    return;
  }
  if (IsRegistered(AbTestRoutineName)) {
    Log.Error("Another A/B test update is in progress; this one is refused.", "UpdateAbTestAttributes");
    if (callback) callback(false);
    return;
  }
  Controller::StartCoroutine(UpdateAbTestAttributesCoroutine(abTestId, abTestGroup, std::move(callback)));
}

Engine::Routine ZelTqReporting::UpdateAbTestAttributesCoroutine(int abTestId, int abTestGroup,
                                                                ResultCallback callback) {
  return [](ZelTqReporting* self, int abTestId, int abTestGroup,
            ResultCallback callback) -> Engine::Routine {
    if (!ZelTq::IsInitialized()) {
      self->Log.Error("Zelko TQ is NOT initialized yet!", "UpdateAbTestAttributesCoroutine");
      if (callback) callback(false);
      co_return;
    }
    Engine::HttpForm form = PlayerRequest();
    form.AddField("abTestId", std::to_string(abTestId));
    form.AddField("abTestGroup", std::to_string(abTestGroup));
    Engine::HttpRequest request = Engine::Http::PostForm(
        ZelTqEndpoints::Url(ZelTqEndpoints::UpdatePlayerAbTestAttributes), form, ReportTimeoutSeconds);
    self->Log.Debug("Sending updatePlayerAbTestAttributes request");
    co_yield request;
    // Only the HTTP status counts here; the body is not read, unlike for payments, attribution and
    // push tokens.
    const bool success = request.Response().status == 200;
    if (Live(self) != nullptr) {
      if (success) {
        self->Log.Debug("AB Test Attributes is updated successfully");
      } else {
        self->Log.Error("AB Test update FAILED!");
      }
    }
    // Called even when the facade has been replaced: the callback lives in the routine's own
    // frame, and only the log lines above need `self`. A failed update is not retried, so the
    // caller decides what to do on false.
    if (callback) callback(success);
  }(this, abTestId, abTestGroup, std::move(callback))
                                            .Named(AbTestRoutineName);
}

void ZelTqReporting::OnAdvertisingIdReceived() {
  ZelTqControllerBase::DoAfterInitialized([this] {
    if (Live(this) == nullptr) return;
    const ZelTqConfig* config = ZelTq::Config();
    if (config != nullptr && config->IsFirstSession()) {
      // With false, an id already marked as sent is not sent again.
      UpdateAdvertisingId(false);
    } else {
      Log.Debug("Not First Session, Skip Advertiser Id Update");
    }
  });
}

void ZelTqReporting::OnAuthorizationStatusChanged(Models::IDFAAuthorizationStatus status) {
  // Only the first status change is acted on, whatever it brings; a refusal ends the subscription
  // too.
  _authorizationConnection.Disconnect();
  // With true, the id is sent even if one was reported before, and in any session, not just the
  // first.
  if (status == Models::IDFAAuthorizationStatus::Authorized) UpdateAdvertisingId(true);
}

void ZelTqReporting::UpdateAdvertisingId(bool skipAdvertisingIdUpdated) {
  Controller::StartCoroutine(ReportAdvertisingIdCoroutine(skipAdvertisingIdUpdated));
}

Engine::Routine ZelTqReporting::ReportAdvertisingIdCoroutine(bool skipAdvertisingIdUpdated) {
  return [](ZelTqReporting* self, bool skipAdvertisingIdUpdated) -> Engine::Routine {
    const ZelTqConfig* config = ZelTq::Config();
    const std::string advertisingId = config != nullptr ? config->AdvertisingId().value_or("") : "";
    // Also covers a missing config, which gives an empty id. Past this line `config` is therefore
    // not null, and the check of IsAdvertisingIdUpdated below relies on that.
    if (advertisingId.empty() || advertisingId == NoAdvertisingId) co_return;
    if (!ZelTq::IsInitialized()) {
      self->Log.Error("Zelko TQ is NOT initialized yet!", "ReportAdvertisingIdCoroutine");
      // An authorization change starts this routine without waiting for initialization. The report
      // is then queued here with the same argument and starts from the top later, reading the id
      // again.
      ZelTq::DoAfterInitialized([self, skipAdvertisingIdUpdated] {
        if (Live(self) != nullptr) self->UpdateAdvertisingId(skipAdvertisingIdUpdated);
      });
      co_return;
    }
    if (!skipAdvertisingIdUpdated && config->IsAdvertisingIdUpdated()) {
      self->Log.Info("Advertising Id is ALREADY Sent!");
      co_return;
    }
    Engine::HttpForm form = PlayerRequest();
    form.AddField("advertiserId", advertisingId);
    Engine::HttpRequest request = Engine::Http::PostForm(
        ZelTqEndpoints::Url(ZelTqEndpoints::UpdatePlayerAdvertiserId), form, ReportTimeoutSeconds);
    self->Log.Debug("Sending updatePlayerAdvertiserId request");
    co_yield request;
    if (Live(self) == nullptr || ZelTq::Config() == nullptr) co_return;
    if (request.Response().status != 200) {
      self->Log.Error("Player Advertising Id could NOT be updated! Retrying...");
      // The argument is passed on, so a report started by an authorization still gets past the
      // already-sent check when it is retried.
      self->ScheduleRetry(AdvertisingIdRetryKey, [self, skipAdvertisingIdUpdated] {
        if (Live(self) != nullptr) self->UpdateAdvertisingId(skipAdvertisingIdUpdated);
      });
      co_return;
    }
    self->Log.Debug("Player Advertising Id is updated successfully");
    ZelTq::Config()->SetIsAdvertisingIdUpdated(true);
  }(this, skipAdvertisingIdUpdated)
                                                                        .Named(AdvertisingIdRoutineName);
}

void ZelTqReporting::ScheduleRetry(const char* key, std::function<void()> action) {
  // The first action keeps its place and its time, and a later one is dropped with the values it
  // captured. For example, if a report fails at 0 s and another of its kind at 4 s, there is one
  // retry at about 10 s and none at 14 s.
  if (IsRegistered(key)) {
    Log.Debug(std::string("A retry is already waiting: ") + key);
    return;
  }
  Controller::DoAfterGivenTime(_retryInterval, std::move(action), std::string(key));
}

void ZelTqReporting::ResetStaticState() {
  // The answer is static and outlives any single facade, so without this a new game would still
  // see the previous one's attribution.
  _appsFlyerAttributionParameters = {};
}

namespace {

// A new game starts with no attribution answer.
const Engine::StaticFacades::Registrar zelTqReportingRegistrar("ZelTqReporting",
                                                               [] { ZelTqReporting::ResetStaticState(); });

}  // namespace

}  // namespace ZelkoTQ
