/*
 * Turns impression records into compact JSON and back, singly or as a list. ToJson and
 * ContainerJson build ordered objects, so the keys come out in the order of the assignments here.
 * ParseContainer hands the array elements to FromJson one by one and gives up on the whole list at
 * the first refusal. Reading forgives a missing member, which leaves the field's default, but not
 * one of the wrong type.
 */
#include "tq/Models/UpdateSession/ImpressionData.h"

#include <cmath>
#include <limits>

namespace ZelkoTQ::Models::UpdateSession {

namespace {

// Returns false only for a member that is neither text nor null. A missing or null member is a
// success that leaves out untouched, matching the null ToJson writes for an absent text.
bool ReadText(const nlohmann::json& json, const char* name, std::optional<std::string>& out) {
  const auto member = json.find(name);
  if (member == json.end() || member->is_null()) return true;
  if (!member->is_string()) return false;
  out = member->get<std::string>();
  return true;
}

}  // namespace

nlohmann::ordered_json ImpressionData::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["g"] = AdGroupType ? nlohmann::ordered_json(*AdGroupType) : nlohmann::ordered_json(nullptr);
  json["n"] = AdNetwork ? nlohmann::ordered_json(*AdNetwork) : nlohmann::ordered_json(nullptr);
  json["f"] = AdUnitFormat ? nlohmann::ordered_json(*AdUnitFormat) : nlohmann::ordered_json(nullptr);
  json["c"] = WatchCount;
  // JSON has no NaN or infinity: the library would dump them as null, and FromJson would then
  // refuse the record and with it the whole container.
  json["r"] = std::isfinite(AdRevenue) ? AdRevenue : 0.0;
  return json;
}

std::optional<ImpressionData> ImpressionData::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  ImpressionData data;
  if (!ReadText(json, "g", data.AdGroupType) || !ReadText(json, "n", data.AdNetwork) ||
      !ReadText(json, "f", data.AdUnitFormat)) {
    return std::nullopt;
  }
  const auto count = json.find("c");
  if (count != json.end()) {
    if (!count->is_number_integer()) return std::nullopt;
    // Read as 64 bits so that the range check sees a value such as 2147483648 before the cast
    // narrows it.
    const int64_t value = count->get<int64_t>();
    if (value < 0 || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    data.WatchCount = static_cast<int32_t>(value);
  }
  const auto revenue = json.find("r");
  if (revenue != json.end()) {
    if (!revenue->is_number()) return std::nullopt;
    data.AdRevenue = revenue->get<double>();
    if (!std::isfinite(data.AdRevenue)) return std::nullopt;
  }
  return data;
}

std::string ImpressionData::ContainerJson(const std::vector<ImpressionData>& list) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const ImpressionData& item : list) items.push_back(item.ToJson());
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["impressionDataList"] = std::move(items);
  return json.dump();
}

std::optional<std::vector<ImpressionData>> ImpressionData::ParseContainer(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  std::vector<ImpressionData> list;
  const auto items = json.find("impressionDataList");
  // An object without the list, such as "{}", is a valid container with no entries.
  if (items == json.end()) return list;
  if (!items->is_array()) return std::nullopt;
  for (const nlohmann::json& item : *items) {
    std::optional<ImpressionData> data = FromJson(item);
    if (!data) return std::nullopt;
    list.push_back(std::move(*data));
  }
  return list;
}

}  // namespace ZelkoTQ::Models::UpdateSession
