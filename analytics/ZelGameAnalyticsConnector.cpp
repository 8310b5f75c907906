/*
 * Sends reports as design events, putting every SDK call behind ZelTq::DoAfterInitialized.
 * InitializeConnector subscribes to reports and then queues the SDK's start, so that step is
 * queued ahead of the reports that arrive afterwards. The SDK sits in one static slot shared by
 * all connectors.
 */
#include "analytics/ZelGameAnalyticsConnector.h"

#include "analytics/LocalGameAnalyticsSdk.h"
#include "engine/core/StaticFacades.h"
#include "tq/ZelTq.h"

namespace ZelkoAnalytics {
namespace {

std::shared_ptr<GameAnalyticsSdk>& SdkSlot() {
  static std::shared_ptr<GameAnalyticsSdk> sdk;
  return sdk;
}

const Engine::StaticFacades::Registrar gameAnalyticsConnectorRegistrar("ZelGameAnalyticsConnector", [] {
  ZelGameAnalyticsConnector::ResetStaticState();
});

}  // namespace

std::shared_ptr<GameAnalyticsSdk> ZelGameAnalyticsConnector::Sdk() {
  auto& sdk = SdkSlot();
  // An empty slot, whether never filled, reset or set to null, gets a new local SDK on the next
  // call.
  if (!sdk) sdk = std::make_shared<LocalGameAnalyticsSdk>();
  return sdk;
}

void ZelGameAnalyticsConnector::SetSdk(std::shared_ptr<GameAnalyticsSdk> sdk) {
  SdkSlot() = std::move(sdk);
}

void ZelGameAnalyticsConnector::ResetStaticState() {
  SdkSlot().reset();
}

void ZelGameAnalyticsConnector::InitializeConnector() {
  ZelAnalyticsConnectorBase::InitializeConnector();
  zelLog().Debug("Waiting for Tesquo to initialize.");
  // The step keeps the SDK, not this connector: it may run after the connector is gone.
  ZelkoTQ::ZelTq::DoAfterInitialized([sdk = Sdk()] {
    zelLog().Debug("Tesquo initialized. Initializing the SDK.");
    // PlayerId is read inside the step, not captured earlier, because it is known only once ZelTq
    // is initialised. The id is set before Initialize so that the SDK starts with it.
    sdk->SetCustomId(std::to_string(ZelkoTQ::ZelTq::PlayerId));
    zelLog().Debug("Starting  to initialize the SDK");
    zelLog().Debug("Initializing the GameAnalytics SDK");
    sdk->Initialize();
  });
}

void ZelGameAnalyticsConnector::Report(const std::string& eventName, std::optional<float> valueToSum,
                                       const std::optional<Parameters>& parameters) {
  ZelAnalyticsConnectorBase::Report(eventName, valueToSum, parameters);
  // Name and parameters are captured by value, since the references may no longer be valid when
  // the step runs. The SDK is picked now, so a later SetSdk does not redirect a report already
  // queued.
  ZelkoTQ::ZelTq::DoAfterInitialized([sdk = Sdk(), eventName, parameters] {
    const std::string eventId = MapDictionaryToHierarchyString(eventName, parameters);
    zelLog().Debug("Game Analytics sending New Design Event");
    sdk->NewDesignEvent(eventId);
  });
}

std::string ZelGameAnalyticsConnector::MapDictionaryToHierarchyString(
    const std::string& eventName, const std::optional<Parameters>& parameters) {
  std::string id = eventName;
  if (!parameters) return id;
  if (parameters->empty()) {
    zelLog().Debug("You have tried to send an event with empty parameters dictionary in " + eventName +
                   " event. You either forgot to add keys in that dictionary, or unnecessarily added that "
                   "parameter variable.");
    return id;
  }
  size_t taken = 0;
  for (const auto& [key, value] : parameters->Members()) {
    // The count is compared before it is increased: with five parameters, taken is 0 to 3 for the
    // four that are appended and 4 at the fifth, which ends the loop.
    if (taken++ == MaxHierarchyParameters) break;
    id += ":" + key + "_" + value.ToText();
  }
  return id;
}

}  // namespace ZelkoAnalytics
