/*
 * Brings the backend client up with the scene and passes application events on to the game.
 * OnAwake prepares the log, the tracker URL, the facade and the quality listener; Start then
 * begins initialization, and once remote settings are ready the gate opens and AfterStartCheck
 * runs. The gate and the events are static, so they outlive a single controller until
 * ResetStaticState, while the id, key and settings belong to the object. Pause and focus reach
 * listeners only after the first frame.
 */
#include "tq/ZelTqControllerBase.h"

#include <memory>

#include "coroutine/CoroutineController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "engine/core/TypeName.h"
#include "engine/storage/Prefs.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/Rounding.h"
#include "engine/ui/Screen.h"
#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqHelper.h"
#include "tq/ZelTqIDFAController.h"
#include "tq/ZelTqServerSettings.h"
#include "utils/InternetConnectionController.h"

namespace ZelkoTQ {
namespace {
constexpr const char* CustomBuildForcedKey = "IsCustomBuildNumberUsageForced";
constexpr const char* CustomBuildNumberKey = "CustomBuildNumber";
}  // namespace

ZelTqControllerBase::ZelTqControllerBase() {
  const ZelTqServerSettings& settings = ZelTqServerSettings::Current();
  _gameId = settings.gameId;
  _secretKey = settings.secretKey;
}

// Must run before OnAwake, which hands the game settings to the facade, and before Start, which
// builds the config from the id and key. It replaces the defaults taken by the constructor.
void ZelTqControllerBase::Configure(int gameId, std::string secretKey, GameSettings gameSettings) {
  _gameId = gameId;
  _secretKey = std::move(secretKey);
  _gameSettings = std::move(gameSettings);
}

// The flag changes before the event is raised, so a listener that reads IsInitialized sees true.
// Closing the gate raises nothing.
void ZelTqControllerBase::SetIsInitialized(bool value) {
  if (_isInitialized == value) return;
  _isInitialized = value;
  if (value) Initialized.Raise();
}

void ZelTqControllerBase::DoAfterInitialized(Action action) {
  if (_isInitialized) {
    if (action) action();
    return;
  }
  // The handler needs its own token to unsubscribe, but Add returns that token only after the
  // handler exists. Both therefore share one heap slot, filled in by the assignment.
  auto token = std::make_shared<Engine::EventToken>();
  *token = Initialized.Add([token, action = std::move(action)] {
    // If an earlier listener has closed the gate again, the handler stays registered and waits for
    // the next opening.
    if (!_isInitialized) return;
    // Removed before the action runs, so an action that causes another raise is not run twice.
    Initialized.Remove(*token);
    if (action) action();
  });
}

// Stored as 1 or 0; a key that was not set reads as false.
bool ZelTqControllerBase::IsCustomBuildNumberUsageForced() {
  return Engine::Prefs::GetInt(CustomBuildForcedKey, 0) == 1;
}
void ZelTqControllerBase::SetIsCustomBuildNumberUsageForced(bool value) {
  Engine::Prefs::SetInt(CustomBuildForcedKey, value ? 1 : 0);
}
float ZelTqControllerBase::CustomBuildNumber() {
  return Engine::Prefs::GetFloat(CustomBuildNumberKey, 0.0f);
}
void ZelTqControllerBase::SetCustomBuildNumber(float value) {
  Engine::Prefs::SetFloat(CustomBuildNumberKey, value);
}

void ZelTqControllerBase::ResetStaticState() {
  _isInitialized = false;
  Initialized.Clear();
  PauseStateChanged.Clear();
  FocusStateChanged.Clear();
  ApplicationQuit.Clear();
  UpdateRequired.Clear();
  ResolutionChanged.Clear();
}

void ZelTqControllerBase::OnAwake() {
  // A repeated call would subscribe to the quality event again and overwrite the token OnDestroy
  // needs.
  if (_awake) return;
  _awake = true;
  Engine::DontDestroyOnLoad(gameObject());
  _firstFrame = true;
  // Named after the object's own class ("ZelTqController" in this game), without its namespace.
  const std::string className = Engine::TypeName::Dotted(typeid(*this));
  // For "ZelkoGames.ZelTqController" the text after the last dot is kept. Without a dot, rfind
  // gives npos, and npos + 1 wraps to 0, so the whole name stays.
  Log = ZelkoLog::ZelLog(className.substr(className.rfind('.') + 1), ZelkoLog::DebugLevels::Debug);
  // The callbacks below may run after this object is gone, so they hold a Ref and test it before
  // use.
  Engine::Ref<ZelTqControllerBase> self(this);
  ZelkoCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
    if (!self) return;
    self->_firstFrame = false;
    self->Log.Debug("First frame finished!");
  });
  ZelkoUtils::InternetConnectionController::Initialize();
  // HTTPS certificates are verified by the platform's HTTP client (chain and host name).
  ZelTq::SetTrackerUrl(ZelTqServerSettings::Current().url);
  // The store id: the application's id on Android, the App Store id on iOS; neither platform here.
  ZelTq(ZelTqGameSettings("", _gameSettings.LegacyMarketingEnabled, _gameSettings.SubscriptionEnabled,
                          _gameSettings.PersistentProgressEnabled));
  _qualityToken = ZelTq::LiveTune()->QualitySettingsApplied.Add([self](int quality) {
    if (self) self->OnQualitySettingsApplied(quality);
  });
  _listeningToQuality = true;
}

void ZelTqControllerBase::OnDestroy() {
  // The flag is set only once OnAwake has subscribed, so a default token is not passed to Remove.
  if (_listeningToQuality && ZelTq::LiveTune() != nullptr)
    ZelTq::LiveTune()->QualitySettingsApplied.Remove(_qualityToken);
  _listeningToQuality = false;
}

void ZelTqControllerBase::Start() {
  Log.Debug("Initializing");
  auto config = std::make_shared<ZelTqConfig>(_gameId, _secretKey);
  // Registered before Initialize, so the callback that opens the gate is in place whenever the
  // settings arrive.
  ZelTq::RemoteSettings().DoAfterInitialized([] { SetIsInitialized(true); });
  ZelTq::Initialize(std::move(config));
  Engine::Ref<ZelTqControllerBase> self(this);
  // If the gate is already open, the check runs at once, inside Start.
  DoAfterInitialized([self] {
    if (self) self->AfterStartCheck();
  });
}

void ZelTqControllerBase::AfterStartCheck() {
  if (IdfaAuthenticationOnInitialize) ZelTqIDFAController::TryToInitiateAuthorization(true, true, nullptr);
  // The gate can open offline, before the facade has succeeded; the answer is then empty and
  // counts as no update required.
  if (IsUpdateRequired().value_or(false)) {
    Log.Error("Min Client Version requirement does NOT satisfied!");
    UpdateRequired.Raise();
  }
}

std::optional<bool> ZelTqControllerBase::IsUpdateRequired() {
  if (!ZelTq::IsInitialized()) {
    Log.Error("Zelko TQ is not initialized yet!");
    return std::nullopt;
  }
  const float clientVersion = ZelTq::Config()->ClientVersion();
  const float minClientVersion = ZelTq::GameSettings.MinClientVersion();
  Log.Debug("ClientVersion: " + Engine::NumberFormatter::FormatSingle(clientVersion, "G"));
  Log.Debug("MinClientVersion: " + Engine::NumberFormatter::FormatSingle(minClientVersion, "G"));
  // Strictly greater: with a minimum of 1.5, client 1.25 needs an update and client 1.5 does not.
  return minClientVersion > clientVersion;
}

void ZelTqControllerBase::OnApplicationPause(bool paused) {
  Log.Debug(std::string("OnApplicationPause: ") + (paused ? "True" : "False"));
  // The time is stored when going to the background, not on return, and not before a config
  // exists.
  if (paused && !_firstFrame && ZelTq::Config() != nullptr)
    ZelTq::Config()->SetLastActiveAt(ZelTqClock::UtcNow());
  if (_firstFrame) {
    Log.Debug("On first frame. Will not fire Pause event.");
  } else {
    PauseStateChanged.Raise(paused);
  }
}

void ZelTqControllerBase::OnApplicationFocus(bool focused) {
  Log.Debug(std::string("OnApplicationFocus: ") + (focused ? "True" : "False"));
  if (_firstFrame) {
    Log.Debug("On first frame. Will not fire Focus event.");
  } else {
    FocusStateChanged.Raise(focused);
  }
}

void ZelTqControllerBase::OnApplicationQuit() {
  // Stored before the event, so listeners already see the new time. There is no first-frame test
  // here, unlike pause and focus.
  if (ZelTq::Config() != nullptr) ZelTq::Config()->SetLastActiveAt(ZelTqClock::UtcNow());
  ApplicationQuit.Raise();
}

void ZelTqControllerBase::OnQualitySettingsApplied(int qualitySetting) {
  const ZelTqLiveTune* tune = ZelTq::LiveTune();
  if (tune == nullptr) return;
  // Setting 10 gives 18/18 = 1 and setting 1 gives 9/18 = 0.5, so 1920x1080 becomes 960x540. The
  // initial size is the base, so repeated changes do not compound.
  const float multiplier = (static_cast<float>(qualitySetting) + 8.0f) / 18.0f;
  Log.Debug("QualitySetting: " + std::to_string(qualitySetting) +
                "Multiplier: " + Engine::NumberFormatter::FormatSingle(multiplier),
            "ApplyQualitySettings");
  // Clamped before the conversion: a quality outside 1..10 must not overflow the int.
  const int width = ZelTqHelper::ClampToInt32(
      Engine::Rounding::HalfToEven(static_cast<double>(multiplier * static_cast<float>(tune->InitialWidth))));
  const int height = ZelTqHelper::ClampToInt32(Engine::Rounding::HalfToEven(
      static_cast<double>(multiplier * static_cast<float>(tune->InitialHeight))));
  Engine::Screen::SetResolution(width, height);
  Log.Debug("Resolution is set. W: " + std::to_string(width) + ", H: " + std::to_string(height));
  // Compared with the initial size, not the previous one, so a setting that yields full size
  // raises nothing.
  if (width != tune->InitialWidth || height != tune->InitialHeight) {
    Log.Debug("Resolution is changed!");
    ResolutionChanged.Raise(width, height);
  }
}

namespace {

// A new game starts with the gate closed.
const Engine::StaticFacades::Registrar zelTqControllerBaseRegistrar("ZelTqControllerBase", [] {
  ZelTqControllerBase::ResetStaticState();
});

}  // namespace

}  // namespace ZelkoTQ
