/*
 * Registers the device with the backend and keeps the answer in static state. Initialize checks
 * the config, waits for a connection and starts a coroutine that posts the form. An accepted
 * answer fills the parameters, player id, game settings and clock difference and then raises
 * Initialized, while a failed one schedules another Initialize. A nonzero PlayerId is what counts
 * as initialized, so actions given to DoAfterInitialized either run at once or wait for that
 * event. Delayed work carries the generation it began in and stops once ResetStaticState has
 * bumped it.
 */
#include "tq/ZelTq.h"

#include <algorithm>
#include <cmath>

#include "coroutine/CoroutineController.h"
#include "engine/core/StaticFacades.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/Http.h"
#include "engine/text/NumberFormatter.h"
#include "tq/RemoteSettings/ZelTqRemoteSettings.h"
#include "tq/ZelTqEndpoints.h"
#include "tq/ZelTqHelper.h"
#include "tq/ZelTqInitializeAnswer.h"
#include "tq/ZelTqReporting.h"
#include "utils/InternetConnectionController.h"

namespace ZelkoTQ {
namespace {

// A function-local static is built on first call, so code running during static initialization in
// another source file can use the slot too.
std::unique_ptr<RemoteSettings::ZelRemoteSettingsProvider>& RemoteSettingsSlot() {
  static std::unique_ptr<RemoteSettings::ZelRemoteSettingsProvider> provider;
  return provider;
}

}  // namespace

ZelkoLog::ZelLog& ZelTq::Log() {
  static ZelkoLog::ZelLog log("ZelTq", ZelkoLog::DebugLevels::Debug);
  return log;
}

ZelTq::ZelTq(ZelTqGameSettings gameSettings) {
  // Read before the move below, after which the parameter's contents can no longer be relied on.
  const bool persistent = gameSettings.PersistentProgressEnabled;
  GameSettings = std::move(gameSettings);
  // The reporting facade first, then the session reporting it passes the ad events on to.
  _reporting = std::make_unique<ZelTqReporting>();
  _sessionReporting = std::make_unique<ZelTqSessionReporting>();
  _liveTune = std::make_unique<ZelTqLiveTune>();
  _playerProgress = std::make_unique<ZelTqPlayerProgress>(persistent);
}

RemoteSettings::ZelRemoteSettingsProvider& ZelTq::RemoteSettings() {
  auto& slot = RemoteSettingsSlot();
  if (!slot) slot = std::make_unique<RemoteSettings::ZelTqRemoteSettings>();
  return *slot;
}

// The new value is stored before the event goes out, so a listener that calls Status() sees the
// value it was handed.
void ZelTq::SetStatus(InitializationStatus status) {
  if (_status == status) return;
  _status = status;
  StatusChanged.Raise(status);
}

// Both the first start and each timed retry come through here, so a retry checks the config and
// waits for a connection again.
void ZelTq::Initialize(std::shared_ptr<ZelTqConfig> config) {
  if (IsInitialized()) {
    Log().Error("Already initialized!", "Initialize");
    return;
  }
  _config = std::move(config);
  if (!_config || _config->GameId() == 0) {
    // Nothing is retried; the failure lets the remote settings fall back, so the game starts offline.
    Log().Error("Please change default gameId to a valid value!");
    SetStatus(InitializationStatus::Failed);
    return;
  }
  if (!ZelkoUtils::InternetConnectionController::HasConnection())
    SetStatus(InitializationStatus::WaitingToConnectInternet);
  // Copied by value: the callback may run after a wait, and a reset in between makes the two
  // numbers differ, so nothing starts.
  const uint64_t generation = _generation;
  ZelkoUtils::InternetConnectionController::DoAfterConnectionAvailable([generation] {
    if (generation != _generation) return;
    Log().Debug("Initialization is started");
    SetStatus(InitializationStatus::Initializing);
    ZelkoCoroutine::CoroutineController::StartCoroutine(InitializeRoutine());
  });
}

Engine::HttpForm ZelTq::CreateRequest() {
  Engine::HttpForm form;
  form.AddField("clientApiVersion", Engine::NumberFormatter::FormatDouble(ClientApiVersion));
  form.AddField("secretKey", _config ? _config->SecretKey() : "");
  form.AddField("gameId", std::to_string(_config ? _config->GameId() : 0));
  return form;
}

Engine::Routine ZelTq::InitializeRoutine() {
  // The generation is a parameter, not a capture, because a coroutine copies its parameters into
  // its own frame. Captures would live in the temporary lambda, which is gone when the routine
  // resumes.
  return [](uint64_t generation) -> Engine::Routine {
    if (IsInitialized()) {
      Log().Error("Already initialized!", "InitializeRoutine");
      co_return;
    }
    // This copy keeps the config alive across the request, even if a reset or another Initialize
    // replaces _config meanwhile.
    std::shared_ptr<ZelTqConfig> config = _config;
    const std::optional<std::string> advertisingId = config->AdvertisingId();
    Log().Debug("Initialize: \nGameId: " + std::to_string(config->GameId()) +
                "\nPlatformId: " + std::to_string(config->PlatformId()) +
                "\nDeviceId: " + ZelTqHelper::Shorten(config->DeviceId()) +
                "\nAdvertisingId: " + ZelTqHelper::Shorten(advertisingId.value_or("")) +
                "\nUserAge: " + std::to_string(config->UserAge()) + "\nLanguage: " + config->Language() +
                "\nDeviceModel: " + config->DeviceModel() + "\nDeviceOs: " + config->DeviceOs());

    Engine::HttpForm form = CreateRequest();
    form.AddField("platform", std::to_string(config->PlatformId()));
    form.AddField("environment", std::to_string(config->Environment()));
    form.AddField("deviceId", config->DeviceId());
    form.AddField("userAge", std::to_string(config->UserAge()));
    form.AddField("lang", config->Language());
    form.AddField("deviceModel", config->DeviceModel());
    form.AddField("deviceOs", config->DeviceOs());
    form.AddField("clientVersion", Engine::NumberFormatter::FormatSingle(config->ClientVersion()));
    // Remembered until the answer arrives, so the updated flag is set only when this very request
    // carried an id. A stored but empty id counts as none.
    const bool advertiserIdSent = advertisingId && !advertisingId->empty();
    if (advertiserIdSent) form.AddField("advertiserId", *advertisingId);

    Log().Debug("Sending INITIALIZATION request to server: " + ZelTqTrackerUrl());
    double timeout = FirstTimeoutSeconds;
    // Stays true from the first failure until a reset, so each later attempt replaces the
    // Initializing status set just before and waits up to 10 s instead of 5.
    if (_failedOnce) {
      SetStatus(InitializationStatus::RetryingToSolveConnectionProblems);
      timeout = RetryTimeoutSeconds;
    }
    Engine::HttpRequest request =
        Engine::Http::PostForm(ZelTqEndpoints::Url(ZelTqEndpoints::Initialize), form, timeout);
    co_yield request;
    // The reset may have happened while the request was under way; going on would write an old
    // game's answer into the new state.
    if (generation != _generation) co_return;
    Log().Debug("Received initialization response.");
    const Engine::HttpResponse& response = request.Response();

    std::optional<ZelkoUtils::JsonObject> parameters;
    std::optional<ZelTqInitializeAnswer> answer;
    std::string problem;
    // The body is parsed only for status 200. A body that parses but is refused by Read logs its
    // problem first and then the general failure below.
    if (response.status == 200 && ZelTqHelper::GetServerResult(response.body, parameters)) {
      answer = ZelTqInitializeAnswer::Read(*parameters, &problem);
      if (!answer) Log().Error("Initialization answer refused: " + problem);
    }
    if (!answer) {
      Log().Error("Initialization FAILED!\nresponseCode: " + std::to_string(response.status) +
                  "\nerror: " + response.error + "\ntext: " + ZelTqHelper::Clip(response.body));
      OnInitializationFailed();
      co_return;
    }

    // State is touched only from here on, after the whole answer was accepted, so a failed attempt
    // leaves the earlier values alone.
    _parameters = std::move(*parameters);
    // From this assignment IsInitialized() is true. It has to precede SetServerTime, whose log
    // line calls ServerTimeNow, and the event, whose listeners may call DoAfterInitialized and
    // expect to run at once.
    PlayerId = answer->playerId;
    // The group is taken only together with an id; without one the config keeps both earlier
    // values.
    if (answer->abTestId) {
      config->AbTestId = *answer->abTestId;
      config->AbTestGroup = answer->abTestGroup;
    }
    if (advertiserIdSent) config->SetIsAdvertisingIdUpdated(true);
    GameSettings.CopyFrom(answer->gameSettings);
    if (answer->serverTime)
      SetServerTime(ZelTqClock::TimePoint(std::chrono::milliseconds(*answer->serverTime)));
    // Raised before the status changes, so StatusChanged listeners hear Initialized only after the
    // gate's actions have run.
    Initialized.Raise(_parameters, GameSettings);
    SetStatus(InitializationStatus::Initialized);
    Log().Debug("Initialization to TQ server completed! PlayerId: " + std::to_string(PlayerId),
                "InitializeRoutine");
  }(_generation)
                                        .Named("ZelTq.InitializeRoutine");
}

// The retry is scheduled before the status is announced. Its Initialize call reuses the stored
// config, and the captured generation cancels it after a reset.
void ZelTq::OnInitializationFailed() {
  _failedOnce = true;
  const uint64_t generation = _generation;
  ZelkoCoroutine::CoroutineController::DoAfterGivenTime(RetryIntervalInSeconds, [generation] {
    if (generation == _generation) Initialize(_config);
  });
  SetStatus(InitializationStatus::Failed);
}

void ZelTq::SetServerTime(ZelTqClock::TimePoint time) {
  _serverTime = time;
  // Local time minus server time: local 12:00:05 against server 12:00:00 stores +5000 ms and logs
  // 5. ServerTimeNow subtracts it, so at local 12:01:05 it returns 12:01:00.
  _serverClientTimeDiff = ZelTqClock::UtcNow() - time;
  Log().Info(
      "Server Time is set to " + ZelTqClock::FormatGeneral(ServerTimeNow()) + " Time Difference is " +
      Engine::NumberFormatter::FormatDouble(static_cast<double>(_serverClientTimeDiff.count()) / 1000.0));
}

ZelTqClock::TimePoint ZelTq::ServerTimeNow() {
  if (IsInitialized()) return ZelTqClock::UtcNow() - _serverClientTimeDiff;
  return ZelTqClock::UtcNow();
}

void ZelTq::DoAfterInitialized(InitializedAction action) {
  if (IsInitialized()) {
    if (action) action(_parameters, GameSettings);
    return;
  }
  // The token is known only once Add returns, yet the handler needs it to remove itself, so both
  // share one heap copy. Removal comes before the action, which therefore runs once.
  auto token = std::make_shared<Engine::EventToken>();
  *token = Initialized.Add([token, action = std::move(action)](const Parameters&, const ZelTqGameSettings&) {
    Initialized.Remove(*token);
    if (action) action(_parameters, GameSettings);
  });
}

void ZelTq::DoAfterInitialized(std::function<void()> action) {
  // A lambda with two parameters converts only to InitializedAction, so this reaches the other
  // overload and doesn't call itself.
  DoAfterInitialized([action = std::move(action)](const Parameters&, const ZelTqGameSettings&) {
    if (action) action();
  });
}

bool ZelTq::IsStoreId(std::string_view id) {
  return !id.empty() && id.size() <= MaxStoreIdLength &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ZelTq::StorePageUrl() {
  // Android's store page would take the application id; no platform here is Android. The id comes
  // from the backend's game settings: only a store id's digits make an address.
  const std::string id = GameSettings.AppStoreId().value_or("");
  // An empty result tells OpenStorePage that there is nothing to open; an id such as "12ab" ends
  // here.
  if (!IsStoreId(id)) return {};
  return "https://apps.apple.com/app/id" + id;
}

void ZelTq::OpenStorePage() {
  const std::string url = StorePageUrl();
  if (url.empty()) {
    const std::string id = GameSettings.AppStoreId().value_or("");
    // The refused id is cut to 40 characters, since its length is not limited at this point.
    Log().Error("The store page cannot be opened: the game settings' store id '" + id.substr(0, 40) +
                "' is not a store id (digits only)");
    return;
  }
  if (UrlOpener) {
    UrlOpener(url);
  } else {
    Engine::UrlOpener::Open(url);
  }
}

void ZelTq::ResetStaticState() {
  // Bumped first, so connection callbacks, retries and requests still pending from the old state
  // find a different number and stop.
  ++_generation;
  RemoteSettingsSlot().reset();
  _config.reset();
  _playerProgress.reset();
  _sessionReporting.reset();
  _reporting.reset();
  _liveTune.reset();
  GameSettings = {};
  PlayerId = 0;
  _status = InitializationStatus::NotStarted;
  _parameters = {};
  _failedOnce = false;
  _serverTime = {};
  _serverClientTimeDiff = std::chrono::milliseconds(0);
  // Also drops DoAfterInitialized actions still waiting, so they never run for the next game.
  Initialized.Clear();
  StatusChanged.Clear();
  SimulatePlatform = 0;
  UrlOpener = nullptr;
}

namespace {

// A new game starts uninitialized, with no config, listeners or remote settings provider.
const Engine::StaticFacades::Registrar zelTqRegistrar("ZelTq", [] { ZelTq::ResetStaticState(); });

}  // namespace

}  // namespace ZelkoTQ
