/*
 * Converts each report's parameters to JSON and sends them with the event name to the engine's
 * analytics. ToJson and ValueToJson call each other, so arrays and objects nested in the
 * parameters are converted too. Whether the service is enabled is checked at initialisation: when
 * it is off, the base class never subscribes and no report arrives through ReportSent.
 */
#include "analytics/ZelEngineAnalyticsConnector.h"

#include "engine/analytics/Analytics.h"

namespace ZelkoAnalytics {
namespace {

nlohmann::ordered_json ValueToJson(const ZelkoUtils::JsonValue& value) {
  using Kind = ZelkoUtils::JsonValue::Kind;
  switch (value.kind()) {
    case Kind::Null:
      return nullptr;
    case Kind::Bool:
      return value.AsBool();
    case Kind::Integer:
      return value.AsInteger();
    case Kind::Double:
      return value.AsDouble();
    case Kind::String:
      return value.AsString();
    case Kind::Array: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const ZelkoUtils::JsonValue& item : value.AsArray()) list.push_back(ValueToJson(item));
      return list;
    }
    case Kind::Object:
      return ZelEngineAnalyticsConnector::ToJson(value.AsObject());
  }
  // Reached only by a kind that no case names; without a default label, compilers can warn when a
  // new enumerator is left out.
  return nullptr;
}

}  // namespace

nlohmann::ordered_json ZelEngineAnalyticsConnector::ToJson(const Parameters& parameters) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // ordered_json keeps insertion order, where the plain json type would sort the names. Assigning
  // through the name means a repeated one would keep its first place and take the last value.
  for (const auto& [name, value] : parameters.Members()) object[name] = ValueToJson(value);
  return object;
}

void ZelEngineAnalyticsConnector::InitializeConnector() {
  if (Engine::Analytics::Enabled()) {
    ZelAnalyticsConnectorBase::InitializeConnector();
  } else {
    zelLog().Error("ENGINE ANALYTICS IS DISABLED! ENABLE IT!");
  }
}

void ZelEngineAnalyticsConnector::Report(const std::string& eventName, std::optional<float> valueToSum,
                                         const std::optional<Parameters>& parameters) {
  ZelAnalyticsConnectorBase::Report(eventName, valueToSum, parameters);
  zelLog().Debug("Engine Analytics sending new Custom Event");
  // Absent parameters go out as a null pointer, empty ones as a pointer to {}, so the two cases
  // stay distinct.
  if (parameters) {
    const nlohmann::ordered_json object = ToJson(*parameters);
    Engine::Analytics::CustomEvent(eventName, &object);
  } else {
    Engine::Analytics::CustomEvent(eventName, nullptr);
  }
}

}  // namespace ZelkoAnalytics
