/*
 * Holds what the client reports about itself, split between fields fixed at construction and
 * values read from the engine's store on each call. The constructor settles the device id and
 * detects the first launch, whose stored date later gives the user age. Dates are stored as
 * day-only English text, so a time of day does not survive a round trip. A missing or unreadable
 * date reads as the present moment.
 */
#include "tq/ZelTqConfig.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/storage/Prefs.h"
#include "engine/text/NumberParser.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqHelper.h"
#include "utils/DeviceUtility.h"

namespace ZelkoTQ {
namespace {

using Engine::Prefs;

// Names under which values are stored: changing one cuts the client off from what devices already
// saved under it.
constexpr const char* AdvertisingIdKey = "tqAdvertisingId";
constexpr const char* ConversionDataKey = "tqConversionData";
constexpr const char* RefSourceKey = "tqRefSource";
constexpr const char* RefCampaignKey = "tqRefCampaign";
constexpr const char* RefAdGroupKey = "tqRefAdGroup";
constexpr const char* RefCreativeKey = "tqRefCreative";
constexpr const char* PushTokenKey = "tqPushToken";
constexpr const char* IsAttributionUpdatedKey = "tqIsAttributionUpdated";
constexpr const char* IsPushTokenSentKey = "tqIsPushTokenSent";
constexpr const char* AdvertisingIdUpdatedKey = "tqAdvertisingIdUpdated";
constexpr const char* InitialLaunchTimeKey = "tqInitialLaunchTime";
constexpr const char* LastActiveAtKey = "tqLastActiveAt";
constexpr const char* IsFirstTimeKey = "tqIsFirstTime";
constexpr const char* LimitedAdvertisingId = "00000000-0000-0000-0000-000000000000";

// FormatDate writes these names and ParseDate matches them exactly, so altering one makes dates
// already stored with it unreadable.
constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

// Keeps a value that was never stored (nullopt) apart from one stored as empty text.
std::optional<std::string> OptionalText(const char* key) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  return Prefs::GetString(key);
}

// Only a stored 1 is true; a missing key or any other number reads as false.
bool Flag(const char* key) {
  return Prefs::GetInt(key, 0) == 1;
}

void SetFlag(const char* key, bool value) {
  Prefs::SetInt(key, value ? 1 : 0);
}

// A stored device id is sent as is: keep only a plausible one.
bool UsableDeviceId(const std::string& id) {
  // Accepts 1 to 128 printable ASCII characters without spaces. Bytes of 0x80 and above fail
  // whether char is signed or not: as negative values they miss the first test, as large ones the
  // second.
  return !id.empty() && id.size() <= 128 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

ZelTqConfig::ZelTqConfig(int32_t gameId, std::string secretKey)
    : _gameId(gameId), _secretKey(std::move(secretKey)) {
  _deviceId = SavedDeviceId();
  // A replacement id is written back at once, so the next start finds the same one. DeviceId()
  // returns this field, so a later SetSavedDeviceId shows there only in a newly built config.
  if (!UsableDeviceId(_deviceId)) {
    _deviceId = ZelkoUtils::DeviceUtility::GetDeviceUniqueId();
    SetSavedDeviceId(_deviceId);
  }
  _language = Engine::SystemInfo::SystemLanguage();
  _deviceModel = ZelkoUtils::DeviceUtility::GetDeviceModel();
  _deviceOs = ZelkoUtils::DeviceUtility::GetDeviceOs();
  // The key's presence marks an earlier launch, not its value, which is why storing 0 is enough.
  // The launch date is written only in this first-time branch, so later starts don't reset the
  // user age.
  if (Prefs::HasKey(IsFirstTimeKey)) {
    _isFirstSession = false;
  } else {
    _isFirstSession = true;
    Prefs::SetInt(IsFirstTimeKey, 0);
    Prefs::SetString(InitialLaunchTimeKey, FormatDate(ZelTqClock::UtcNow()));
  }
  // These platforms have no advertising id: the query never answers.
}

int32_t ZelTqConfig::PlatformId() const {
  return ZelTq::SimulatePlatform;
}

// "1.12.3" gives 1.12 with plain false, "2." gives 2 with plain false, and "v1" gives 0. The plain
// flag is true only if the number takes up the whole text.
float ZelTqConfig::ParseClientVersion(const std::string& version, bool* plain) {
  size_t end = 0;
  while (end < version.size() && version[end] >= '0' && version[end] <= '9') ++end;
  if (end == 0) {
    if (plain) *plain = false;
    return 0.0f;
  }
  // The point is consumed only when a digit follows it, so the text handed to the parser never
  // ends in one.
  if (end + 1 < version.size() && version[end] == '.' && version[end + 1] >= '0' && version[end + 1] <= '9') {
    ++end;
    while (end < version.size() && version[end] >= '0' && version[end] <= '9') ++end;
  }
  if (plain) *plain = end == version.size();
  return Engine::NumberParser::ParseSingle(version.substr(0, end)).value_or(0.0f);
}

float ZelTqConfig::ClientVersion() const {
  bool plain = true;
  const std::string version = Engine::Application::Version();
  const float value = ParseClientVersion(version, &plain);
  if (!plain) {
    // Shared by all configs, so asking again for the same version doesn't repeat the warning.
    static std::string warned;
    if (warned != version) {
      warned = version;
      Log.Warning("The application version '" + version + "' is not a plain decimal number; sent as " +
                  std::to_string(value));
    }
  }
  return value;
}

int32_t ZelTqConfig::UserAge() const {
  const int64_t ms = (ZelTqClock::UtcNow() - InitialLaunchTime()).count();
  // The launch date reads back as midnight: stored "05 December 2026", at 10:00 on 7 December the
  // difference is 2 days 10 hours, giving 2. With an unreadable date both times are the present,
  // giving 0.
  const int64_t days = ms / 86400000;  // truncated toward zero
  return static_cast<int32_t>(std::clamp<int64_t>(days, 0, INT32_MAX));
}

std::string ZelTqConfig::SavedDeviceId() const {
  return Prefs::GetString(StoredDeviceIdKey, "");
}
void ZelTqConfig::SetSavedDeviceId(const std::string& value) {
  Prefs::SetString(StoredDeviceIdKey, value);
}
std::optional<std::string> ZelTqConfig::AdvertisingId() const {
  return OptionalText(AdvertisingIdKey);
}
void ZelTqConfig::SetAdvertisingId(const std::string& value) {
  Prefs::SetString(AdvertisingIdKey, value);
}
std::optional<std::string> ZelTqConfig::ConversionData() const {
  return OptionalText(ConversionDataKey);
}
void ZelTqConfig::SetConversionData(const std::string& value) {
  Prefs::SetString(ConversionDataKey, value);
}
std::optional<std::string> ZelTqConfig::RefSource() const {
  return OptionalText(RefSourceKey);
}
void ZelTqConfig::SetRefSource(const std::string& value) {
  Prefs::SetString(RefSourceKey, value);
}
std::optional<std::string> ZelTqConfig::RefCampaign() const {
  return OptionalText(RefCampaignKey);
}
void ZelTqConfig::SetRefCampaign(const std::string& value) {
  Prefs::SetString(RefCampaignKey, value);
}
std::optional<std::string> ZelTqConfig::RefAdGroup() const {
  return OptionalText(RefAdGroupKey);
}
void ZelTqConfig::SetRefAdGroup(const std::string& value) {
  Prefs::SetString(RefAdGroupKey, value);
}
std::optional<std::string> ZelTqConfig::RefCreative() const {
  return OptionalText(RefCreativeKey);
}
void ZelTqConfig::SetRefCreative(const std::string& value) {
  Prefs::SetString(RefCreativeKey, value);
}
std::optional<std::string> ZelTqConfig::PushToken() const {
  return OptionalText(PushTokenKey);
}
void ZelTqConfig::SetPushToken(const std::string& value) {
  Prefs::SetString(PushTokenKey, value);
}
bool ZelTqConfig::IsAttributionUpdated() const {
  return Flag(IsAttributionUpdatedKey);
}
void ZelTqConfig::SetIsAttributionUpdated(bool value) {
  SetFlag(IsAttributionUpdatedKey, value);
}
bool ZelTqConfig::IsPushTokenSent() const {
  return Flag(IsPushTokenSentKey);
}
void ZelTqConfig::SetIsPushTokenSent(bool value) {
  SetFlag(IsPushTokenSentKey, value);
}
bool ZelTqConfig::IsAdvertisingIdUpdated() const {
  return Flag(AdvertisingIdUpdatedKey);
}
// ZelTq sets this once an initialize request that carried an advertising id has been accepted.
void ZelTqConfig::SetIsAdvertisingIdUpdated(bool value) {
  SetFlag(AdvertisingIdUpdatedKey, value);
}
ZelTqClock::TimePoint ZelTqConfig::LastActiveAt() const {
  return ReadDate(LastActiveAtKey);
}
// Only the day is kept, so LastActiveAt returns midnight UTC of that day rather than the time
// passed in.
void ZelTqConfig::SetLastActiveAt(ZelTqClock::TimePoint value) {
  Prefs::SetString(LastActiveAtKey, FormatDate(value));
}
ZelTqClock::TimePoint ZelTqConfig::InitialLaunchTime() const {
  return ReadDate(InitialLaunchTimeKey);
}

// The fallback is not written back, so until a valid date is stored each call returns a new
// present moment.
ZelTqClock::TimePoint ZelTqConfig::ReadDate(const char* key) const {
  if (Prefs::HasKey(key)) {
    if (std::optional<ZelTqClock::TimePoint> date = ParseDate(Prefs::GetString(key))) return *date;
  }
  return ZelTqClock::UtcNow();
}

std::string ZelTqConfig::GetNonEmptyRefSource() const {
  std::optional<std::string> source = RefSource();
  return source && !source->empty() ? *source : "Organic";
}

// The received flag is set whatever id arrives; trackingEnabled is only logged and does not affect
// what is stored.
void ZelTqConfig::OnAdvertisingIdReceived(const std::string& advertisingId, bool trackingEnabled,
                                          const std::string&) {
  Log.Debug("Advertising Id Received. Id: " + ZelTqHelper::Shorten(advertisingId) +
            ", TrackingEnabled: " + (trackingEnabled ? "True" : "False"));
  IsAdvertisingIdReceived = true;
  // This id replaces the stored one but returns before the event, so subscribers hear only of
  // other ids.
  if (advertisingId == LimitedAdvertisingId) {
    SetAdvertisingId("");
    return;
  }
  SetAdvertisingId(advertisingId);
  if (AdvertisingIdReceived.HasSubscribers()) AdvertisingIdReceived.Raise();
}

std::string ZelTqConfig::FormatDate(ZelTqClock::TimePoint time) {
  const ZelTqClock::Civil civil = ZelTqClock::ToCivil(time);
  char text[48];
  // ToCivil yields months 1 to 12, hence the -1 for the table index.
  std::snprintf(text, sizeof text, "%02d %s %04d", civil.day, MonthNames[civil.month - 1], civil.year);
  return text;
}

std::optional<ZelTqClock::TimePoint> ZelTqConfig::ParseDate(const std::string& text) {
  char monthName[16] = {};
  int day = 0, year = 0, consumed = 0;
  // %n is not counted in sscanf's result, so three fields make a full match. Comparing consumed
  // with the length refuses trailing text such as "05 December 2026 x", and %15s leaves room for
  // the terminator in the 16-byte buffer.
  if (std::sscanf(text.c_str(), "%2d %15s %4d%n", &day, monthName, &year, &consumed) != 3 ||
      static_cast<size_t>(consumed) != text.size())
    return std::nullopt;
  int month = 0;
  // An unknown name leaves month at 0, which FromCivil refuses along with impossible days such as
  // 31 June.
  for (int i = 0; i < 12; ++i)
    if (std::string(monthName) == MonthNames[i]) month = i + 1;
  return ZelTqClock::FromCivil(year, month, day);
}

}  // namespace ZelkoTQ
