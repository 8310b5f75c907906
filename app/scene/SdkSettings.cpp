/*
 * Reads the attribution settings from environment variables into a plain value object, and
 * installs a local SDK built from it. FromEnvironment starts from the member defaults and
 * overwrites only what is set, so ApplyStandIns has an answer to pass on even in an empty
 * environment.
 */
#include "app/scene/SdkSettings.h"

#include <cstdlib>
#include <memory>

#include "engine/log/Debug.h"
#include "tq/attribution/ZelTQAppsFlyerController.h"

namespace App {

namespace {
// A variable set to empty text counts as unset, so it leaves the default in place.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}
}  // namespace

SdkSettings SdkSettings::FromEnvironment() {
  SdkSettings settings;
  if (auto key = Variable("BRAKKOR_ATTRIBUTION_DEV_KEY")) settings.attributionDevKey = *key;
  if (auto id = Variable("BRAKKOR_ATTRIBUTION_APP_ID")) settings.applicationIdentifier = *id;
  if (auto answer = Variable("BRAKKOR_ATTRIBUTION_ANSWER")) {
    if (auto parsed = ZelkoTQAppsFlyer::LocalAppsFlyerSdk::ParseAnswer(*answer)) {
      settings.attributionAnswer = *parsed;
    } else {
      Engine::Debug::LogWarning(
          "BRAKKOR_ATTRIBUTION_ANSWER must be organic, non-organic, none or failure, not '" + *answer +
          "': the attribution stand-in answers organic");
    }
  }
  return settings;
}

void SdkSettings::ApplyStandIns() const {
  ZelkoTQAppsFlyer::ZelTQAppsFlyerController::SetSdk(
      std::make_shared<ZelkoTQAppsFlyer::LocalAppsFlyerSdk>(attributionAnswer));
}

}  // namespace App
