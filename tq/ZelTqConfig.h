#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "tq/ZelTqClock.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// What the client says about itself: the game's id and key, the device's identity, the client's
// version and age, the attribution values and one-time flags. Stored values live in the engine's
// key/value store: every read goes to the store and every write stores at once; booleans are the
// integers 1 and 0.
class ZelTqConfig {
 public:
  // Where the device id sent to the backend is kept.
  static constexpr const char* StoredDeviceIdKey = "tqDeviceId";

  ZelTqConfig(int32_t gameId, std::string secretKey);

  int32_t GameId() const { return _gameId; }
  const std::string& SecretKey() const { return _secretKey; }
  const std::string& DeviceId() const { return _deviceId; }
  const std::string& DeviceModel() const { return _deviceModel; }
  const std::string& DeviceOs() const { return _deviceOs; }
  const std::string& Language() const { return _language; }
  bool IsFirstSession() const { return _isFirstSession; }
  int32_t AbTestId = 0;
  int32_t AbTestGroup = 0;
  bool IsAdvertisingIdReceived = false;

  // 1 on iOS, 2 on Android, otherwise ZelTq::SimulatePlatform.
  int32_t PlatformId() const;
  uint8_t Environment() const { return 3; }
  // The application's version as a decimal number: the longest leading digits[.digits] of the
  // version text ("1.12" gives 1.12, "0.1.0" gives 0.1), 0 when it starts with none.
  float ClientVersion() const;
  static float ParseClientVersion(const std::string& version, bool* plain = nullptr);
  // Whole UTC days since the first launch (never below 0, should the clock have gone back).
  int32_t UserAge() const;

  std::string SavedDeviceId() const;
  void SetSavedDeviceId(const std::string& value);
  std::optional<std::string> AdvertisingId() const;
  void SetAdvertisingId(const std::string& value);
  std::optional<std::string> ConversionData() const;
  void SetConversionData(const std::string& value);
  std::optional<std::string> RefSource() const;
  void SetRefSource(const std::string& value);
  std::optional<std::string> RefCampaign() const;
  void SetRefCampaign(const std::string& value);
  std::optional<std::string> RefAdGroup() const;
  void SetRefAdGroup(const std::string& value);
  std::optional<std::string> RefCreative() const;
  void SetRefCreative(const std::string& value);
  std::optional<std::string> PushToken() const;
  void SetPushToken(const std::string& value);
  bool IsAttributionUpdated() const;
  void SetIsAttributionUpdated(bool value);
  bool IsPushTokenSent() const;
  void SetIsPushTokenSent(bool value);
  bool IsAdvertisingIdUpdated() const;
  void SetIsAdvertisingIdUpdated(bool value);
  ZelTqClock::TimePoint LastActiveAt() const;
  void SetLastActiveAt(ZelTqClock::TimePoint value);
  ZelTqClock::TimePoint InitialLaunchTime() const;

  // RefSource, or "Organic" when it is absent or empty.
  std::string GetNonEmptyRefSource() const;

  // The platform's answer to the advertising-id query (it may never come where there are none).
  void OnAdvertisingIdReceived(const std::string& advertisingId, bool trackingEnabled,
                               const std::string& error);
  static inline Engine::Event<> AdvertisingIdReceived;

  // A date as stored: the day only, "05 December 2026"; and read back at midnight UTC, or nullopt.
  static std::string FormatDate(ZelTqClock::TimePoint time);
  static std::optional<ZelTqClock::TimePoint> ParseDate(const std::string& text);

 protected:
  ZelkoLog::ZelLog Log{"ZelTqConfig", ZelkoLog::DebugLevels::Debug};

 private:
  ZelTqClock::TimePoint ReadDate(const char* key) const;

  int32_t _gameId = 0;
  std::string _secretKey;
  std::string _deviceId;
  std::string _deviceModel;
  std::string _deviceOs;
  std::string _language;
  bool _isFirstSession = false;
};

}  // namespace ZelkoTQ
