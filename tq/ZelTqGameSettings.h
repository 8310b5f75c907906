#pragma once

#include <optional>
#include <string>

namespace ZelkoUtils {
class JsonObject;
}

namespace ZelkoTQ {

// The game settings record: built from the scene's GameSettings, then merged with the record the
// backend sends at initialization. Text fields may be absent (null).
class ZelTqGameSettings {
 public:
  ZelTqGameSettings() = default;
  ZelTqGameSettings(std::string appStoreId, bool legacyMarketingEnabled, bool subscriptionEnabled,
                    bool persistentProgressEnabled);

  // The backend's record, by field name: a field missing or of another JSON type keeps its empty value.
  static ZelTqGameSettings FromJson(const ZelkoUtils::JsonObject& json);

  // Texts only when received; minClientVersion only when not 0; the switches always (a missing one
  // becomes false); PersistentProgressEnabled never.
  void CopyFrom(const ZelTqGameSettings& received);

  const std::optional<std::string>& AdjustFirstOpenEventToken() const { return adjustFirstOpenEvent; }
  const std::optional<std::string>& AdjustFirstLevelCompletedEvent() const {
    return adjustFirstLevelCompletedEvent;
  }
  const std::optional<std::string>& AdjustInterstitialAttemptEvent() const {
    return adjustInterstitialAttemptEvent;
  }
  const std::optional<std::string>& AdjustInterstitialShowEvent() const {
    return adjustInterstitialShowEvent;
  }
  const std::optional<std::string>& AdjustRewardedShowEvent() const { return adjustRewardedShowEvent; }
  const std::optional<std::string>& AdjustPaymentInitEventToken() const { return adjustPaymentInitEvent; }
  const std::optional<std::string>& AdjustGiftEventToken() const { return adjustGiftEvent; }
  float MinClientVersion() const { return minClientVersion; }
  const std::optional<std::string>& AppStoreId() const { return appStoreId; }
  bool TrackProgress() const { return trackProgress; }
  bool PushEnabled() const { return pushEnabled; }
  bool LiveTuneEnabled() const { return liveTuneEnabled; }
  bool SubscriptionEnabled() const { return subscriptionEnabled; }
  bool LeaderboardEnabled() const { return leaderboardEnabled; }
  bool LegacyMarketingEnabled() const { return legacyMarketingEnabled; }

  bool PersistentProgressEnabled = false;

 private:
  std::optional<std::string> adjustFirstOpenEvent;
  std::optional<std::string> adjustFirstLevelCompletedEvent;
  std::optional<std::string> adjustInterstitialAttemptEvent;
  std::optional<std::string> adjustInterstitialShowEvent;
  std::optional<std::string> adjustRewardedShowEvent;
  std::optional<std::string> adjustPaymentInitEvent;
  std::optional<std::string> adjustGiftEvent;
  float minClientVersion = 0.0f;
  std::optional<std::string> appStoreId;
  bool trackProgress = false;
  bool pushEnabled = false;
  bool liveTuneEnabled = false;
  bool subscriptionEnabled = false;
  bool leaderboardEnabled = false;
  bool legacyMarketingEnabled = false;
};

}  // namespace ZelkoTQ
