#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tq/attribution/AppsFlyerSdk.h"

namespace ZelkoTQAppsFlyer {

// The attribution SDK's stand-in: no network, and every call recorded through Engine::SdkCalls as
// service "attribution" (the developer key only by its length). Started after an initialisation with a
// listener, it answers the conversion data one frame later: an organic install by default, or a
// campaign's install, no answer at all, or a failure. "is_first_launch" is true only on the install's
// first start, which the stand-in remembers in the store as the real SDK does in its own.
// Made with std::make_shared.
class LocalAppsFlyerSdk : public AppsFlyerSdk, public std::enable_shared_from_this<LocalAppsFlyerSdk> {
 public:
  enum class Answer { Organic, NonOrganic, None, Failure };

  static constexpr const char* LaunchedKey = "localAttributionSdkLaunched";
  static constexpr const char* IdKey = "localAttributionSdkId";
  static constexpr const char* FailureText = "The attribution service could not be reached";

  explicit LocalAppsFlyerSdk(Answer answer = Answer::Organic) : _answer(answer) {}

  // "organic", "non-organic", "none" or "failure"; nullopt for anything else.
  static std::optional<Answer> ParseAnswer(std::string_view text);
  // The conversion data the stand-in answers with, as JSON text.
  static std::string ConversionDataText(Answer answer, bool firstLaunch);

  void SetIsDebug(bool isDebug) override;
  void StartAdRevenue() override;
  void SetCustomerUserId(const std::string& customerUserId) override;
  void SetCollectAndroidId(bool collect) override;
  void InitSdk(const std::string& devKey, const std::string& appId,
               std::weak_ptr<AppsFlyerConversionListener> listener) override;
  void StartSdk() override;
  std::string GetAppsFlyerId() override;
  void SendEvent(const std::string& eventName, const std::optional<EventValues>& eventValues) override;

 private:
  void Deliver(bool firstLaunch);

  Answer _answer;
  bool _initialized = false;
  bool _started = false;
  std::weak_ptr<AppsFlyerConversionListener> _listener;
};

}  // namespace ZelkoTQAppsFlyer
