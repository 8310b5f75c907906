#pragma once

#include <optional>
#include <string>

#include "tq/attribution/LocalAppsFlyerSdk.h"

namespace App {

// The outside SDKs' per-game settings, from the environment: BRAKKOR_ATTRIBUTION_DEV_KEY (the
// attribution SDK's developer key; none by default, which the local stand-in accepts),
// BRAKKOR_ATTRIBUTION_APP_ID (the application identifier it is started with) and
// BRAKKOR_ATTRIBUTION_ANSWER (what the local stand-in answers: organic, the default, non-organic,
// none or failure), so a person can try each way an install can be attributed.
class SdkSettings {
 public:
  static constexpr const char* DefaultApplicationIdentifier = "org.brakkor.game";

  std::string attributionDevKey;
  std::string applicationIdentifier = DefaultApplicationIdentifier;
  ZelkoTQAppsFlyer::LocalAppsFlyerSdk::Answer attributionAnswer =
      ZelkoTQAppsFlyer::LocalAppsFlyerSdk::Answer::Organic;

  // An unknown answer is logged and the default kept.
  static SdkSettings FromEnvironment();
  // Gives the attribution controller its local SDK with the chosen answer.
  void ApplyStandIns() const;
};

}  // namespace App
