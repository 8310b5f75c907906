/*
 * Turns each SDK call into an entry in Engine::SdkCalls; Initialize sets the one piece of state, a
 * flag that design events carry, so an event recorded too early can be told apart.
 */
#include "analytics/LocalGameAnalyticsSdk.h"

#include "engine/storage/SdkCalls.h"

namespace ZelkoAnalytics {

namespace {
constexpr const char* Service = "game-analytics";
}  // namespace

void LocalGameAnalyticsSdk::SetCustomId(const std::string& customId) {
  Engine::SdkCalls::Record(Service, "setCustomId", {{"customId", customId}});
}

void LocalGameAnalyticsSdk::Initialize() {
  _initialized = true;
  Engine::SdkCalls::Record(Service, "initialize");
}

void LocalGameAnalyticsSdk::NewDesignEvent(const std::string& eventId) {
  Engine::SdkCalls::Record(Service, "newDesignEvent", {{"eventId", eventId}, {"initialized", _initialized}});
}

}  // namespace ZelkoAnalytics
