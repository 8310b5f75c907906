/*
 * Turns the backend's JSON into a settings record and merges it into the one the game already
 * holds. FromJson falls back to an empty value for a field it cannot use, and CopyFrom decides
 * field by field whether such an empty value may replace the current one. The two must agree on
 * what "empty" means: null for texts, 0 for the version, false for switches.
 */
#include "tq/ZelTqGameSettings.h"

#include <cmath>
#include <limits>

#include "utils/JsonObject.h"

namespace ZelkoTQ {
namespace {

// Null means "not received" to CopyFrom, so a number or object under a text name leaves the
// current text alone.
std::optional<std::string> Text(const ZelkoUtils::JsonObject& json, const char* name) {
  const ZelkoUtils::JsonValue* value = json.Find(name);
  if (value == nullptr || !value->IsString()) return std::nullopt;
  return value->AsString();
}

bool Switch(const ZelkoUtils::JsonObject& json, const char* name) {
  const ZelkoUtils::JsonValue* value = json.Find(name);
  return value != nullptr && value->IsBool() && value->AsBool();
}

// Accepts JSON integers and doubles, so both 2 and 2.5 work.
float Number(const ZelkoUtils::JsonObject& json, const char* name) {
  const ZelkoUtils::JsonValue* value = json.Find(name);
  if (value == nullptr) return 0.0f;
  const double number = value->IsInteger()  ? static_cast<double>(value->AsInteger())
                        : value->IsDouble() ? value->AsDouble()
                                            : 0.0;
  // A double beyond the float range, such as 1e300, must be caught before the cast, whose result
  // would be undefined. It becomes 0, which CopyFrom treats as not received.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(number);
}

}  // namespace

ZelTqGameSettings::ZelTqGameSettings(std::string appStoreId, bool legacyMarketingEnabled,
                                     bool subscriptionEnabled, bool persistentProgressEnabled)
    : PersistentProgressEnabled(persistentProgressEnabled),
      appStoreId(std::move(appStoreId)),
      subscriptionEnabled(subscriptionEnabled),
      legacyMarketingEnabled(legacyMarketingEnabled) {}

ZelTqGameSettings ZelTqGameSettings::FromJson(const ZelkoUtils::JsonObject& json) {
  ZelTqGameSettings settings;
  settings.adjustFirstOpenEvent = Text(json, "adjustFirstOpenEvent");
  settings.adjustFirstLevelCompletedEvent = Text(json, "adjustFirstLevelCompletedEvent");
  settings.adjustInterstitialAttemptEvent = Text(json, "adjustInterstitialAttemptEvent");
  settings.adjustInterstitialShowEvent = Text(json, "adjustInterstitialShowEvent");
  settings.adjustRewardedShowEvent = Text(json, "adjustRewardedShowEvent");
  settings.adjustPaymentInitEvent = Text(json, "adjustPaymentInitEvent");
  settings.adjustGiftEvent = Text(json, "adjustGiftEvent");
  settings.minClientVersion = Number(json, "minClientVersion");
  settings.appStoreId = Text(json, "appStoreId");
  settings.trackProgress = Switch(json, "trackProgress");
  settings.pushEnabled = Switch(json, "pushEnabled");
  settings.liveTuneEnabled = Switch(json, "liveTuneEnabled");
  settings.subscriptionEnabled = Switch(json, "subscriptionEnabled");
  settings.leaderboardEnabled = Switch(json, "leaderboardEnabled");
  settings.legacyMarketingEnabled = Switch(json, "legacyMarketingEnabled");
  // Unlike the other names, this key starts with a capital letter. The value is read here, but
  // CopyFrom does not carry it over.
  settings.PersistentProgressEnabled = Switch(json, "PersistentProgressEnabled");
  return settings;
}

void ZelTqGameSettings::CopyFrom(const ZelTqGameSettings& received) {
  // The pairs hold pointers, so the assignment in the loop reaches the members themselves. A new
  // text field has to be added here as well as in FromJson.
  for (auto [mine, theirs] :
       {std::pair{&adjustFirstOpenEvent, &received.adjustFirstOpenEvent},
        std::pair{&adjustFirstLevelCompletedEvent, &received.adjustFirstLevelCompletedEvent},
        std::pair{&adjustInterstitialAttemptEvent, &received.adjustInterstitialAttemptEvent},
        std::pair{&adjustInterstitialShowEvent, &received.adjustInterstitialShowEvent},
        std::pair{&adjustRewardedShowEvent, &received.adjustRewardedShowEvent},
        std::pair{&adjustPaymentInitEvent, &received.adjustPaymentInitEvent},
        std::pair{&adjustGiftEvent, &received.adjustGiftEvent},
        std::pair{&appStoreId, &received.appStoreId}}) {
    if (theirs->has_value()) *mine = *theirs;
  }
  // In effect a test for non-zero. The backend can raise or lower the minimum but cannot reset it
  // to 0: with 1.5 held, a received 0 keeps 1.5.
  if (std::fabs(received.minClientVersion) > std::numeric_limits<float>::denorm_min())
    minClientVersion = received.minClientVersion;
  trackProgress = received.trackProgress;
  pushEnabled = received.pushEnabled;
  liveTuneEnabled = received.liveTuneEnabled;
  subscriptionEnabled = received.subscriptionEnabled;
  leaderboardEnabled = received.leaderboardEnabled;
  legacyMarketingEnabled = received.legacyMarketingEnabled;
}

}  // namespace ZelkoTQ
