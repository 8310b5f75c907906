/*
 * Imitates the attribution SDK on the device by recording calls and answering from canned data.
 * InitSdk stores the listener, StartSdk settles whether this is the first launch and schedules
 * Deliver, and Deliver builds the answer and hands it to the listener. InitSdk has to come before
 * StartSdk, since a start without it is recorded but answers nothing. The launched mark and the
 * install id live in Prefs and so outlast the object, while the initialised and started flags
 * belong to it alone.
 */
#include "tq/attribution/LocalAppsFlyerSdk.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

#include <nlohmann/json.hpp>

#include "coroutine/CoroutineController.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SdkCalls.h"
#include "utils/DeviceUtility.h"

namespace ZelkoTQAppsFlyer {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* Service = "attribution";

long long NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The SDK's time texts: "2026-12-26 00:16:37.123", UTC.
std::string TimeText(long long milliseconds) {
  // Whole seconds go through the calendar conversion and the remainder is printed as the fraction:
  // 1798244197123 splits into 1798244197 and 123, giving 2026-12-26 00:16:37.123.
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(milliseconds % 1000));
  return text;
}

const char* AnswerName(LocalAppsFlyerSdk::Answer answer) {
  switch (answer) {
    case LocalAppsFlyerSdk::Answer::Organic:
      return "organic";
    case LocalAppsFlyerSdk::Answer::NonOrganic:
      return "non-organic";
    case LocalAppsFlyerSdk::Answer::None:
      return "none";
    case LocalAppsFlyerSdk::Answer::Failure:
      return "failure";
  }
  // Reached only by a value outside the enumeration, since each named answer returns above.
  return "organic";
}

}  // namespace

std::optional<LocalAppsFlyerSdk::Answer> LocalAppsFlyerSdk::ParseAnswer(std::string_view text) {
  // Compares against AnswerName, so the accepted words and the recorded ones cannot drift apart.
  // The match is exact and case-sensitive. A new answer has to be added to this list as well as to
  // the switch.
  for (Answer answer : {Answer::Organic, Answer::NonOrganic, Answer::None, Answer::Failure}) {
    if (text == AnswerName(answer)) return answer;
  }
  return std::nullopt;
}

// Anything but NonOrganic gets the organic form, including None and Failure, which StartSdk and
// Deliver turn away before calling this. The ordered JSON type keeps the members in the order they
// are written here.
std::string LocalAppsFlyerSdk::ConversionDataText(Answer answer, bool firstLaunch) {
  const long long now = NowMilliseconds();
  Json data = Json::object();
  if (answer == Answer::NonOrganic) {
    data["adset"] = "Local Ad Set";
    data["ad"] = "Local Ad";
    data["campaign"] = "Local Campaign";
    data["media_source"] = "local_network";
    data["af_siteid"] = "local_site";
    data["af_status"] = "Non-organic";
    data["af_message"] = nullptr;
    // The click is placed one minute before the install time written below, both taken from the
    // same clock reading.
    data["click_time"] = TimeText(now - 60 * 1000);
    data["af_click_lookback"] = "7d";
    data["match_type"] = "id_matching";
    data["clickid"] = "local-click-1";
    data["cost_cents_USD"] = "0";
    data["orig_cost"] = "0.0";
    data["af_cpi"] = nullptr;
    data["retargeting_conversion_type"] = "none";
    data["is_branded_link"] = nullptr;
    data["is_universal_link"] = nullptr;
    data["http_referrer"] = nullptr;
    data["redirect_response_data"] = nullptr;
    data["agency"] = nullptr;
    data["af_r"] = nullptr;
    data["ts"] = std::to_string(now / 1000);
  } else {
    data["af_status"] = "Organic";
    data["af_message"] = "organic install";
  }
  data["install_time"] = TimeText(now);
  data["iscache"] = false;
  // Has to be a JSON boolean, because ConversionData::Read takes any other kind as false.
  data["is_first_launch"] = firstLaunch;
  return data.dump();
}

void LocalAppsFlyerSdk::SetIsDebug(bool isDebug) {
  Engine::SdkCalls::Record(Service, "setIsDebug", {{"isDebug", isDebug}});
}

void LocalAppsFlyerSdk::StartAdRevenue() {
  Engine::SdkCalls::Record(Service, "startAdRevenue");
}

void LocalAppsFlyerSdk::SetCustomerUserId(const std::string& customerUserId) {
  Engine::SdkCalls::Record(Service, "setCustomerUserId", {{"customerUserId", customerUserId}});
}

void LocalAppsFlyerSdk::SetCollectAndroidId(bool collect) {
  Engine::SdkCalls::Record(Service, "setCollectAndroidId", {{"collect", collect}});
}

void LocalAppsFlyerSdk::InitSdk(const std::string& devKey, const std::string& appId,
                                std::weak_ptr<AppsFlyerConversionListener> listener) {
  // The key itself stays out of the record: a person reading it only needs to see one was given.
  Engine::SdkCalls::Record(
      Service, "initSdk",
      {{"devKeyLength", devKey.size()}, {"appId", appId}, {"listener", !listener.expired()}});
  // The record above tests the listener before it is moved from; after the move the parameter
  // would be empty and be recorded as absent.
  _initialized = true;
  _listener = std::move(listener);
}

void LocalAppsFlyerSdk::StartSdk() {
  Engine::SdkCalls::Record(Service, "startSdk");
  // A start before initialisation leaves _started false and the launched mark unwritten, so a
  // later start after InitSdk can still answer and still count as the first launch. Repeated
  // starts are recorded but answer only once.
  if (_started || !_initialized) return;
  _started = true;
  // The key has to be tested before the next line writes it, or no launch would ever be the first.
  const bool firstLaunch = !Engine::Prefs::HasKey(LaunchedKey);
  Engine::Prefs::SetInt(LaunchedKey, 1);
  // Checked after the mark is written, so a silent run still uses up the first launch.
  if (_answer == Answer::None) return;
  // The delayed call holds only a weak pointer, so it neither keeps the SDK alive nor touches it
  // once destroyed. weak_from_this yields an empty pointer unless a shared_ptr owns the object,
  // and then no answer would come.
  std::weak_ptr<LocalAppsFlyerSdk> weak = weak_from_this();
  ZelkoCoroutine::CoroutineController::DoAfterGivenTime(0.0f, [weak, firstLaunch] {
    if (std::shared_ptr<LocalAppsFlyerSdk> self = weak.lock()) self->Deliver(firstLaunch);
  });
}

// Locking the listener keeps it alive through the callback. If its owner has dropped it since the
// start, nothing is recorded or answered.
void LocalAppsFlyerSdk::Deliver(bool firstLaunch) {
  std::shared_ptr<AppsFlyerConversionListener> listener = _listener.lock();
  if (!listener) return;
  if (_answer == Answer::Failure) {
    Engine::SdkCalls::Record(Service, "answerConversionDataFail", {{"error", FailureText}});
    listener->OnConversionDataFail(FailureText);
    return;
  }
  const std::string text = ConversionDataText(_answer, firstLaunch);
  // The text is parsed back so that the record holds nested JSON rather than one escaped string;
  // the listener still gets the text itself.
  Engine::SdkCalls::Record(Service, "answerConversionData",
                           {{"answer", AnswerName(_answer)}, {"conversionData", Json::parse(text)}});
  listener->OnConversionDataSuccess(text);
}

// Made on the first request and then read back from Prefs, so the id stays the same across runs
// for as long as the stored value does.
std::string LocalAppsFlyerSdk::GetAppsFlyerId() {
  std::string id = Engine::Prefs::GetString(IdKey);
  if (id.empty()) {
    // The SDK's form: the first start's time in milliseconds, a dash, nineteen digits.
    const size_t hash = std::hash<std::string>{}(ZelkoUtils::DeviceUtility::GetDeviceUniqueId());
    char digits[32];
    // The remainder is below 10 to the 19th, so it has at most nineteen digits, and the format
    // pads shorter ones with zeros: 42 becomes seventeen zeros and then 42.
    std::snprintf(digits, sizeof digits, "%019llu",
                  static_cast<unsigned long long>(hash) % 10000000000000000000ULL);
    id = std::to_string(NowMilliseconds()) + "-" + digits;
    Engine::Prefs::SetString(IdKey, id);
  }
  return id;
}

void LocalAppsFlyerSdk::SendEvent(const std::string& eventName,
                                  const std::optional<EventValues>& eventValues) {
  // An event without values is recorded with null, one with an empty list with an empty object. If
  // a name occurs twice, the last value wins.
  Json values = nullptr;
  if (eventValues) {
    values = Json::object();
    for (const auto& [name, value] : *eventValues) values[name] = value;
  }
  Engine::SdkCalls::Record(Service, "sendEvent", {{"eventName", eventName}, {"eventValues", values}});
}

}  // namespace ZelkoTQAppsFlyer
