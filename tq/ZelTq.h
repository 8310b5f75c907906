#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/net/HttpForm.h"
#include "engine/routine/Routine.h"
#include "tq/ZelTqClock.h"
#include "tq/ZelTqConfig.h"
#include "tq/ZelTqGameSettings.h"
#include "tq/ZelTqLiveTune.h"
#include "tq/ZelTqPlayerProgress.h"
#include "tq/ZelTqReporting.h"
#include "tq/ZelTqSessionReporting.h"
#include "utils/JsonObject.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

namespace RemoteSettings {
class ZelRemoteSettingsProvider;
}

// The backend client's static facade: registers the device with the backend ("initialize"), retried
// every 10 s of real time until it succeeds, and keeps what the answer gives (the player id, the A/B
// assignment, the game settings and the server clock). Reports wait on its gate, DoAfterInitialized.
class ZelTq {
 public:
  enum class InitializationStatus {
    Failed = -1,
    NotStarted = 0,
    Initializing = 1,
    RetryingToSolveConnectionProblems = 2,
    WaitingToConnectInternet = 3,
    Initialized = 5,
  };
  using Parameters = ZelkoUtils::JsonObject;
  using InitializedAction = std::function<void(const Parameters&, const ZelTqGameSettings&)>;

  static constexpr double ClientApiVersion = 1.2;
  static constexpr float RetryIntervalInSeconds = 10.0f;
  static constexpr double FirstTimeoutSeconds = 5.0;
  static constexpr double RetryTimeoutSeconds = 10.0;
  static constexpr const char* GameSettingsKey = "gameSettings";
  static constexpr const char* ServerTimeKey = "serverTime";

  // Sets the facade up with the scene's record: the game settings, then the reporting facade and
  // the session reporting, the tuning and the progress objects (whose own gate actions run in that
  // order).
  explicit ZelTq(ZelTqGameSettings gameSettings);

  // Starts (or, after a failure, restarts) initialization; see the status table in the class notes.
  static void Initialize(std::shared_ptr<ZelTqConfig> config);

  static ZelTqConfig* Config() { return _config.get(); }
  static inline ZelTqGameSettings GameSettings;
  // Null until the facade is set up.
  static ZelTqPlayerProgress* PlayerProgress() { return _playerProgress.get(); }
  static ZelTqSessionReporting* SessionReporting() { return _sessionReporting.get(); }
  static ZelTqLiveTune* LiveTune() { return _liveTune.get(); }
  static ZelTqReporting* Reporting() { return _reporting.get(); }
  // Created on first use and kept.
  static RemoteSettings::ZelRemoteSettingsProvider& RemoteSettings();

  static inline int64_t PlayerId = 0;
  static bool IsInitialized() { return PlayerId != 0; }
  static InitializationStatus Status() { return _status; }
  // A different value is stored and raises StatusChanged.
  static void SetStatus(InitializationStatus status);
  // The backend's clock once initialized (local UTC corrected by the last server time), else local UTC.
  static ZelTqClock::TimePoint ServerTimeNow();

  // The backend's base URL; every endpoint path is appended to it.
  static const std::string& ZelTqTrackerUrl() { return _trackerUrl; }
  static void SetTrackerUrl(std::string url) { _trackerUrl = std::move(url); }
  static inline int32_t SimulatePlatform = 0;

  static inline Engine::Event<const Parameters&, const ZelTqGameSettings&> Initialized;
  static inline Engine::Event<InitializationStatus> StatusChanged;

  // Runs the action now when initialized, otherwise once after the next successful initialization.
  static void DoAfterInitialized(InitializedAction action);
  static void DoAfterInitialized(std::function<void()> action);

  // A body with the common fields: clientApiVersion, secretKey, gameId.
  static Engine::HttpForm CreateRequest();

  // The game's store page; opened through UrlOpener when the program set one.
  static std::string StorePageUrl();
  static void OpenStorePage();
  static inline std::function<void(const std::string&)> UrlOpener;

  static ZelkoLog::ZelLog& Log();
  // Everything back to the state before the controller set the facade up (registered with StaticFacades).
  static void ResetStaticState();

 private:
  static Engine::Routine InitializeRoutine();
  static void OnInitializationFailed();
  static void SetServerTime(ZelTqClock::TimePoint time);

  static inline std::shared_ptr<ZelTqConfig> _config;
  static inline std::unique_ptr<ZelTqReporting> _reporting;
  static inline std::unique_ptr<ZelTqLiveTune> _liveTune;
  static inline std::unique_ptr<ZelTqPlayerProgress> _playerProgress;
  static inline std::unique_ptr<ZelTqSessionReporting> _sessionReporting;
  static inline InitializationStatus _status = InitializationStatus::NotStarted;
  static inline std::string _trackerUrl;
  static inline Parameters _parameters;
  static inline bool _failedOnce = false;
  static inline ZelTqClock::TimePoint _serverTime{};
  static inline std::chrono::milliseconds _serverClientTimeDiff{0};
  // Bumped by each reset, so a retry scheduled before it does nothing after it.
  static inline uint64_t _generation = 0;
};

}  // namespace ZelkoTQ
