#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "tq/GameSettings.h"
#include "tq/RemoteSettings/RemoteBool.h"
#include "utils/SingletonBehaviour.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// The scene component through which the game uses the backend client: it sets the facade up, starts
// initialization, forwards the application's pause, focus and quit, turns a quality setting into a
// screen resolution, and checks the minimum client version after start-up. Its gate, IsInitialized,
// opens once remote settings are available: from the backend, or from the stored copy (or the
// defaults) when the backend cannot be reached, so the game starts offline too.
class ZelTqControllerBase : public ZelkoUtils::SingletonBehaviour<ZelTqControllerBase> {
 public:
  using Action = std::function<void()>;

  // Takes the game id, key and base URL from ZelTqServerSettings::Current().
  ZelTqControllerBase();

  // The scene's values, before the controller starts.
  void Configure(int gameId, std::string secretKey, GameSettings gameSettings);

  static bool IsInitialized() { return _isInitialized; }
  // A new value is stored and, when it is true, Initialized is raised; the current value does nothing.
  static void SetIsInitialized(bool value);
  static inline Engine::Event<> Initialized;

  // Runs the action now when the gate is open, otherwise once when it opens.
  static void DoAfterInitialized(Action action);

  static inline Engine::Event<bool> PauseStateChanged;
  static inline Engine::Event<bool> FocusStateChanged;
  static inline Engine::Event<> ApplicationQuit;
  static inline Engine::Event<> UpdateRequired;
  static inline Engine::Event<int, int> ResolutionChanged;

  static bool IsCustomBuildNumberUsageForced();
  static void SetIsCustomBuildNumberUsageForced(bool value);
  static float CustomBuildNumber();
  static void SetCustomBuildNumber(float value);

  // Empty before the facade's success, else whether the backend's minimum version is above ours.
  std::optional<bool> IsUpdateRequired();

  RemoteSettings::RemoteBool IdfaAuthenticationOnInitialize{"idfaAuthenticationOnInitialize", true};

  // The gate closed, with no waiting actions or listeners (registered with StaticFacades).
  static void ResetStaticState();

 protected:
  void OnAwake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  // Rescales the screen for a quality setting from 1 to 10.
  virtual void OnQualitySettingsApplied(int qualitySetting);

  ZelkoLog::ZelLog Log{"ZelTqControllerBase", ZelkoLog::DebugLevels::Debug};

 private:
  void AfterStartCheck();

  int _gameId = 0;
  std::string _secretKey;
  GameSettings _gameSettings;
  bool _firstFrame = true;
  bool _awake = false;
  Engine::EventToken _qualityToken{};
  bool _listeningToQuality = false;
  static inline bool _isInitialized = false;
};

}  // namespace ZelkoTQ
