#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "tq/Models/IDFAAuthorizationStatus.h"
#include "tq/attribution/AppsFlyerConversionListener.h"
#include "tq/attribution/AppsFlyerSdk.h"
#include "utils/SingletonBehaviour.h"
#include "utils/ZelLog.h"

namespace ZelkoTQAppsFlyer {

// Connects the game to the attribution SDK: starts it with the game's developer key and the device's
// id, keeps a trimmed copy of the first launch's conversion data for the backend and starts the
// backend's attribution report, tells whether this session came from a campaign link (a deeplink
// session), and sends the SDK a few in-app events (the first session, levels reached, tracking
// decisions). Callback texts are outside input: they are read with the depth-limited JSON reader and
// every member the controller uses is type-checked.
class ZelTQAppsFlyerController : public ZelkoUtils::SingletonBehaviour<ZelTQAppsFlyerController>,
                                 public AppsFlyerConversionListener {
 public:
  using EventValues = AppsFlyerSdk::EventValues;
  using Status = ZelkoTQ::Models::IDFAAuthorizationStatus;

  ZelTQAppsFlyerController();
  ~ZelTQAppsFlyerController() override;

  // Per-game settings, given before the first frame: the SDK's developer key (22 letters and digits)
  // and the application identifier. Without an identifier the SDK is started uninitialised.
  std::string DevToken;
  std::string ApplicationIdentifier;

  // Conversion-data members removed before the copy is stored.
  const std::vector<std::string>& ExcludedFieldList() const { return _excludedFieldList; }

  // An in-app event with its values (or none) to the SDK.
  void Report(const std::string& eventName, const std::optional<EventValues>& eventValues);
  // "level_reached_N" without values.
  void SendLevelReachedEvent(int levelReached);

  bool IsDeeplinkCheckCompleted() const { return _isDeeplinkCheckCompleted; }
  // Writing true raises DeeplinkCheckCompleted with whether a status was received.
  void SetIsDeeplinkCheckCompleted(bool value);
  // The status is not "Organic" (an empty one counts as a deeplink session).
  bool IsDeeplinkSession() const { return _afStatus != "Organic"; }
  const std::string& AfStatus() const { return _afStatus; }
  Engine::Event<bool> DeeplinkCheckCompleted;

  void OnConversionDataSuccess(const std::string& conversionData) override;
  void OnConversionDataFail(const std::string& error) override;
  void OnAppOpenAttribution(const std::string& attributionData) override;
  void OnAppOpenAttributionFailure(const std::string& error) override;

  // The SDK it starts: the local stand-in unless one is set before the controller starts.
  static std::shared_ptr<AppsFlyerSdk> Sdk();
  static void SetSdk(std::shared_ptr<AppsFlyerSdk> sdk);
  // No SDK, and the last native prompt's flags back to their defaults (registered with StaticFacades).
  static void ResetStaticState();

  static ZelkoLog::ZelLog& Log();

 protected:
  void OnAwake() override {}
  void Start() override;

 private:
  void SetAttribution(std::string status);
  void OnAuthorizationStatusChanged(Status status);
  void OnNativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count);
  void ReportDecision(std::string decision);

  std::vector<std::string> _excludedFieldList;
  std::string _afStatus;
  bool _isDeeplinkCheckCompleted = false;
  std::shared_ptr<AppsFlyerConversionListener> _listener;
  Engine::Connection _authorizationConnection;
  Engine::Connection _nativePromptConnection;

  static inline bool _isAuthorizationInitiatedAtStart = false;
  static inline bool _isInitialAuthorization = false;
  static inline int32_t _authorizationCount = 0;
};

}  // namespace ZelkoTQAppsFlyer
