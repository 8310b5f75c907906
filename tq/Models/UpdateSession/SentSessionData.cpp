/*
 * Converts waiting session entries to and from JSON; the two container methods build on ToJson and
 * FromJson. All three members are required when an entry is read, and one bad entry makes
 * ParseContainer refuse the list.
 */
#include "tq/Models/UpdateSession/SentSessionData.h"

#include <limits>

namespace ZelkoTQ::Models::UpdateSession {

nlohmann::ordered_json SentSessionData::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["k"] = Key;
  json["d"] = Duration;
  // The impressions go in as a JSON string, not as a nested object, so their quotes are escaped in
  // the output and FromJson gets the same text back without parsing it.
  json["i"] = ImpressionData;
  return json;
}

std::optional<SentSessionData> SentSessionData::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto key = json.find("k");
  const auto duration = json.find("d");
  const auto impressions = json.find("i");
  if (key == json.end() || !key->is_string() || key->get<std::string>().empty()) return std::nullopt;
  if (duration == json.end() || !duration->is_number_integer()) return std::nullopt;
  const int64_t seconds = duration->get<int64_t>();
  // Checked at 64 bits, before the cast: 2147483647 passes, 2147483648 and -1 do not.
  if (seconds < 0 || seconds > std::numeric_limits<int32_t>::max()) return std::nullopt;
  if (impressions == json.end() || !impressions->is_string()) return std::nullopt;
  return SentSessionData{key->get<std::string>(), static_cast<int32_t>(seconds),
                         impressions->get<std::string>()};
}

std::string SentSessionData::ContainerJson(const std::vector<SentSessionData>& list) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const SentSessionData& item : list) items.push_back(item.ToJson());
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // The member name is the same as in the impressions container; only the shape of the entries
  // tells the two apart.
  json["impressionDataList"] = std::move(items);
  return json.dump();
}

std::optional<std::vector<SentSessionData>> SentSessionData::ParseContainer(const std::string& text) {
  // With exceptions switched off, malformed text yields a discarded value, which the next line
  // turns into nullopt.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  std::vector<SentSessionData> list;
  const auto items = json.find("impressionDataList");
  if (items == json.end()) return list;
  if (!items->is_array()) return std::nullopt;
  for (const nlohmann::json& item : *items) {
    std::optional<SentSessionData> entry = FromJson(item);
    if (!entry) return std::nullopt;
    list.push_back(std::move(*entry));
  }
  return list;
}

}  // namespace ZelkoTQ::Models::UpdateSession
