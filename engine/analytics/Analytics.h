#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// The engine's own analytics service. Here it has no backend: a custom event is recorded through
// SdkCalls ("engine-analytics") so a person can read what would have been sent.
class Analytics {
 public:
  // The project's switch for the service, per context; on unless the project turns it off.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  // Sends a custom event with its parameters (a JSON object, or null for none); false, with nothing
  // sent, while the service is switched off.
  static bool CustomEvent(std::string_view eventName, const nlohmann::ordered_json* parameters);
};

}  // namespace Engine
