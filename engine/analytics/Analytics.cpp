/*
 * Keeps the switch for custom events, one per context, and turns each event sent while it is on
 * into one SdkCalls record.
 */
#include "engine/analytics/Analytics.h"

#include "engine/core/Context.h"
#include "engine/storage/SdkCalls.h"

namespace Engine {
namespace {

struct AnalyticsState {
  bool enabled = true;
};

// Between contexts (a test without one) the switch is the process's.
AnalyticsState& State() {
  static AnalyticsState outside;
  Context* context = Context::Current();
  return context ? context->Slot<AnalyticsState>() : outside;
}

}  // namespace

bool Analytics::Enabled() {
  return State().enabled;
}

void Analytics::SetEnabled(bool enabled) {
  State().enabled = enabled;
}

bool Analytics::CustomEvent(std::string_view eventName, const nlohmann::ordered_json* parameters) {
  if (!Enabled()) return false;
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  args["eventName"] = std::string(eventName);
  // Without parameters the key is still written, holding a JSON null, so the record has the same
  // two keys either way.
  args["parameters"] = parameters ? *parameters : nlohmann::ordered_json();
  SdkCalls::Record("engine-analytics", "customEvent", args);
  return true;
}

}  // namespace Engine
