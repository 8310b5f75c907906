/*
 * Drives the attribution SDK through a session and passes its answers on to the game's backend
 * code. Start subscribes to tracking decisions, sets up the SDK with a relay as listener and
 * starts it; the conversion data then comes back through the relay to OnConversionDataSuccess,
 * which stores the first launch's copy and calls SetAttribution. That sets the status, requests
 * the backend update and raises DeeplinkCheckCompleted. Outgoing events go through Report. The SDK
 * and the last prompt's flags are static, so they outlive a single controller until
 * ResetStaticState clears them.
 */
#include "tq/attribution/ZelTQAppsFlyerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticFacades.h"
#include "engine/storage/Prefs.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"
#include "tq/ZelTqHelper.h"
#include "tq/ZelTqIDFAController.h"
#include "tq/ZelTqReporting.h"
#include "tq/attribution/ConversionData.h"
#include "tq/attribution/LocalAppsFlyerSdk.h"
#include "utils/DeviceUtility.h"
#include "utils/Json.h"
#include "utils/JsonObject.h"

namespace ZelkoTQAppsFlyer {
namespace {

using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqIDFAController;
using ZelkoUtils::JsonValue;

constexpr const char* DeviceIdKey = "tqDeviceId";

// A function-local static is built on first use, so it does not depend on the order in which files
// initialise their globals. The reference lets Sdk, SetSdk and ResetStaticState work on the same
// slot.
std::shared_ptr<AppsFlyerSdk>& SdkSlot() {
  static std::shared_ptr<AppsFlyerSdk> sdk;
  return sdk;
}

const Engine::StaticFacades::Registrar registrar("ZelTQAppsFlyerController",
                                                 [] { ZelTQAppsFlyerController::ResetStaticState(); });

const char* TrueOrFalse(bool value) {
  return value ? "True" : "False";
}

std::string StatusName(ZelTQAppsFlyerController::Status status) {
  using Status = ZelTQAppsFlyerController::Status;
  switch (status) {
    case Status::NotNecessary:
      return "NotNecessary";
    case Status::NotDetermined:
      return "NotDetermined";
    case Status::Restricted:
      return "Restricted";
    case Status::Denied:
      return "Denied";
    case Status::Authorized:
      return "Authorized";
  }
  // A value outside the named ones is reported as its number, so a cast 7 would give "7".
  return std::to_string(static_cast<int>(status));
}

// Hands the SDK's callbacks to the controller while it lives; the SDK holds only this relay.
class ListenerRelay : public AppsFlyerConversionListener {
 public:
  explicit ListenerRelay(ZelTQAppsFlyerController& controller) : _controller(&controller) {}

  void OnConversionDataSuccess(const std::string& data) override {
    if (_controller) _controller->OnConversionDataSuccess(data);
  }
  void OnConversionDataFail(const std::string& error) override {
    if (_controller) _controller->OnConversionDataFail(error);
  }
  void OnAppOpenAttribution(const std::string& data) override {
    if (_controller) _controller->OnAppOpenAttribution(data);
  }
  void OnAppOpenAttributionFailure(const std::string& error) override {
    if (_controller) _controller->OnAppOpenAttributionFailure(error);
  }

 private:
  // Tested before each call, so a callback that comes after the controller is gone is dropped.
  Engine::Ref<ZelTQAppsFlyerController> _controller;
};

}  // namespace

// These names are left out of the stored copy. Of the local SDK's organic answer only af_status
// remains, to which ConversionData::Read adds appsFlyerId. Listing is_first_launch does no harm,
// as it is read from the full text, but af_status must stay off the list or the status would be
// empty.
ZelTQAppsFlyerController::ZelTQAppsFlyerController()
    : _excludedFieldList{"click_time",     "is_branded_link",   "ts",
                         "agency",         "http_referrer",     "af_cpi",
                         "cost_cents_USD", "is_universal_link", "install_time",
                         "iscache",        "af_click_lookback", "af_r",
                         "clickid",        "is_first_launch",   "redirect_response_data",
                         "orig_cost",      "match_type",        "retargeting_conversion_type",
                         "af_message"} {}

ZelTQAppsFlyerController::~ZelTQAppsFlyerController() = default;

ZelkoLog::ZelLog& ZelTQAppsFlyerController::Log() {
  static ZelkoLog::ZelLog log("ZelTQAppsFlyerController", ZelkoLog::DebugLevels::Debug);
  return log;
}

// Creates the local SDK on the first call if the slot is empty, so the result is not null. Start
// alone initialises and starts an SDK; one set after that gets later events but no setup from this
// controller.
std::shared_ptr<AppsFlyerSdk> ZelTQAppsFlyerController::Sdk() {
  auto& sdk = SdkSlot();
  if (!sdk) sdk = std::make_shared<LocalAppsFlyerSdk>();
  return sdk;
}

void ZelTQAppsFlyerController::SetSdk(std::shared_ptr<AppsFlyerSdk> sdk) {
  SdkSlot() = std::move(sdk);
}

void ZelTQAppsFlyerController::ResetStaticState() {
  SdkSlot().reset();
  _isAuthorizationInitiatedAtStart = false;
  _isInitialAuthorization = false;
  _authorizationCount = 0;
}

void ZelTQAppsFlyerController::Start() {
  Engine::DontDestroyOnLoad(gameObject());
  // Decisions are followed only while one is still open. If the status is already settled or no
  // authorisation is needed, neither event is subscribed and no ATTNativeOverlay event is sent.
  if (ZelTqIDFAController::IsAuthorizationNeeded() &&
      ZelTqIDFAController::IDFAAuthorizationStatus == Status::NotDetermined) {
    // The handlers capture a Ref and test it instead of capturing this, so a handler that outlives
    // the controller does nothing.
    Engine::Ref<ZelTQAppsFlyerController> self(this);
    _authorizationConnection =
        ZelTqIDFAController::AuthorizationStatusChanged.Subscribe([self](Status status) {
          if (self) self->OnAuthorizationStatusChanged(status);
        });
    _nativePromptConnection = ZelTqIDFAController::IDFANativeUiAuthorizationInitiated.Subscribe(
        [self](bool atStart, bool isInitial, int count) {
          if (self) self->OnNativeUiAuthorizationInitiated(atStart, isInitial, count);
        });
  }

  std::shared_ptr<AppsFlyerSdk> sdk = Sdk();
  sdk->SetIsDebug(false);
  sdk->StartAdRevenue();

  std::string deviceId = Engine::Prefs::GetString(DeviceIdKey);
  if (deviceId.empty()) deviceId = ZelkoUtils::DeviceUtility::GetDeviceUniqueId();
  Log().Debug("Device ID: " + ZelkoTQ::ZelTqHelper::Shorten(deviceId), "Appsflyer Start");
  sdk->SetCustomerUserId(ZelkoUtils::DeviceUtility::GetDeviceUniqueId());

  // Without an identifier there is no listener either. StartSdk is still called below, but the
  // local SDK then gives no answer, so the deeplink check is not completed from here.
  if (ApplicationIdentifier.empty()) {
    Log().Warning("Appsflyer cannot be initialized since AndroidId cannot be found in the project.");
  } else {
    sdk->SetCollectAndroidId(true);
    // This member is the relay's lasting owner, as the SDK takes only a weak pointer. Passing a
    // temporary instead would let the relay die at once, and the answers with it.
    _listener = std::make_shared<ListenerRelay>(*this);
    sdk->InitSdk(DevToken, ApplicationIdentifier, _listener);
  }
  // Has to follow InitSdk, because the local SDK ignores a start that comes before it.
  sdk->StartSdk();

  Engine::Ref<ZelTQAppsFlyerController> self(this);
  ZelkoTQ::ZelTqControllerBase::DoAfterInitialized([self] {
    const ZelkoTQ::ZelTqConfig* config = ZelTq::Config();
    // The callback may run much later, so the controller and the config are both tested again
    // before use.
    if (!self || !config || !config->IsFirstSession()) return;
    Log().Debug("Sending first session report...");
    self->Report("FirstSession", EventValues{{"Source", config->GetNonEmptyRefSource()}});
    Log().Debug("First session report sent!");
  });
}

void ZelTQAppsFlyerController::Report(const std::string& eventName,
                                      const std::optional<EventValues>& eventValues) {
  Sdk()->SendEvent(eventName, eventValues);
}

void ZelTQAppsFlyerController::SendLevelReachedEvent(int levelReached) {
  Log().Debug("Sending level reached event: " + std::to_string(levelReached));
  Report("level_reached_" + std::to_string(levelReached), std::nullopt);
}

// The status has to be in place before true is written, because the event's argument is worked out
// from it here. Writing true again raises the event again; writing false raises nothing.
void ZelTQAppsFlyerController::SetIsDeeplinkCheckCompleted(bool value) {
  _isDeeplinkCheckCompleted = value;
  if (value) DeeplinkCheckCompleted.Raise(!_afStatus.empty());
}

void ZelTQAppsFlyerController::OnConversionDataSuccess(const std::string& conversionData) {
  std::shared_ptr<AppsFlyerSdk> sdk = Sdk();
  Log().Debug("didReceiveConversionData", ZelkoTQ::ZelTqHelper::Clip(conversionData));
  // Fetched before the text is read, since Read needs it to fill in a missing or mistyped
  // appsFlyerId.
  const std::string appsFlyerId = sdk->GetAppsFlyerId();
  Log().Debug("AppsFlyerId: " + appsFlyerId);

  std::optional<ConversionData> data = ConversionData::Read(conversionData, _excludedFieldList, appsFlyerId);
  if (!data) {
    // Unreadable data is a failed answer: nothing is stored and the deeplink check stays open.
    Log().Error("The conversion data is not a JSON object; it is ignored.");
    return;
  }
  for (const std::string& problem : data->problems) Log().Warning(problem);

  // Only the storing depends on the first launch. Later launches leave the stored copy alone but
  // still set this session's status below.
  if (data->firstLaunch) {
    Log().Debug("First Launch, writing conversion data");
    if (ZelkoTQ::ZelTqConfig* config = ZelTq::Config())
      config->SetConversionData(JsonValue(data->kept).ToJson());
  }
  SetAttribution(std::move(data->status));
}

// The status is assigned first because both IsDeeplinkSession and the completion event read it.
// "Organic" gives no deeplink session and raises the event with true; an empty status counts as a
// deeplink session yet raises it with false.
void ZelTQAppsFlyerController::SetAttribution(std::string status) {
  _afStatus = std::move(status);
  Log().Info(IsDeeplinkSession() ? "Valid Deeplink is FOUND!" : "Valid deeplink could NOT be found!");
  const ZelkoTQ::ZelTqConfig* config = ZelTq::Config();
  // A missing config counts as not yet updated, so the update is still queued and runs once
  // initialisation is done.
  if (config && config->IsAttributionUpdated()) {
    Log().Debug("Attribution is ALREADY updated!");
  } else {
    ZelTq::DoAfterInitialized([] {
      if (ZelkoTQ::ZelTqReporting* reporting = ZelTq::Reporting()) reporting->UpdatePlayerAttribution();
    });
  }
  // Raised last and outside the deferred call, so listeners may hear of the status before the
  // backend update has run.
  SetIsDeeplinkCheckCompleted(true);
}

// Only logs: the status stays as it was and DeeplinkCheckCompleted is not raised, so waiting code
// gets no signal from a failure.
void ZelTQAppsFlyerController::OnConversionDataFail(const std::string& error) {
  Log().Debug("didReceiveConversionDataWithError", ZelkoTQ::ZelTqHelper::Clip(error));
}

void ZelTQAppsFlyerController::OnAppOpenAttribution(const std::string& attributionData) {
  Log().Debug("onAppOpenAttribution", ZelkoTQ::ZelTqHelper::Clip(attributionData));
  // The parse serves only to decide on the warning; nothing from the text is kept.
  if (!ZelkoUtils::Json::Deserialize(attributionData).IsObject())
    Log().Warning("The app-open attribution is not a JSON object.");
}

void ZelTQAppsFlyerController::OnAppOpenAttributionFailure(const std::string& error) {
  Log().Debug("onAppOpenAttributionFailure", ZelkoTQ::ZelTqHelper::Clip(error));
}

// The prompt flags are not touched here, so the decision is reported with those of the last native
// prompt, or with their defaults if there was none.
void ZelTQAppsFlyerController::OnAuthorizationStatusChanged(Status status) {
  Log().Debug("Report Authorization status: ", StatusName(status));
  ReportDecision(StatusName(status));
}

// The flags have to be stored before ReportDecision, whose callback reads them from the statics.
void ZelTQAppsFlyerController::OnNativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count) {
  _isAuthorizationInitiatedAtStart = atStart;
  _isInitialAuthorization = isInitial;
  _authorizationCount = count;
  ReportDecision("Initiated");
}

// The decision's text is moved into the callback, while the test ids and prompt flags are read
// when it runs, because the config may not exist before initialisation.
void ZelTQAppsFlyerController::ReportDecision(std::string decision) {
  Engine::Ref<ZelTQAppsFlyerController> self(this);
  ZelTq::DoAfterInitialized([self, decision = std::move(decision)] {
    if (!self) return;
    const ZelkoTQ::ZelTqConfig* config = ZelTq::Config();
    // Without a config both test ids are sent as "0", so the event has the same six values either
    // way.
    const std::string abTestId = std::to_string(config ? config->AbTestId : 0);
    const std::string abTestGroup = std::to_string(config ? config->AbTestGroup : 0);
    const std::string atStart = TrueOrFalse(_isAuthorizationInitiatedAtStart);
    const std::string isInitial = TrueOrFalse(_isInitialAuthorization);
    const std::string count = std::to_string(_authorizationCount);
    Log().Debug("ATTNativeOverlay event Reported!\nAbTestId: " + abTestId + "\nAbTestGroup: " + abTestGroup +
                "\nResult: " + decision + "\nAtStart: " + atStart + "\nIsInitial: " + isInitial +
                "\nCount: " + count);
    // Every value is sent as text, flags as "True" or "False": a first prompt at start might send
    // Result "Initiated", AtStart "True", IsInitial "True" and Count "1".
    self->Report("ATTNativeOverlay", EventValues{{"AbTestId", abTestId},
                                                 {"AbTestGroup", abTestGroup},
                                                 {"Result", decision},
                                                 {"AtStart", atStart},
                                                 {"IsInitial", isInitial},
                                                 {"Count", count}});
  });
}

}  // namespace ZelkoTQAppsFlyer
