#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZelkoTQ::Models::UpdateSession {

// Impressions of one ad network and unit format since the last session report. Absent texts are null.
struct ImpressionData {
  std::optional<std::string> AdGroupType;   // "g"
  std::optional<std::string> AdNetwork;     // "n"
  std::optional<std::string> AdUnitFormat;  // "f"
  int32_t WatchCount = 0;                   // "c"
  double AdRevenue = 0.0;                   // "r"

  // {"g", "n", "f", "c", "r"} in that order; a revenue that is not finite is written as 0.
  nlohmann::ordered_json ToJson() const;
  static std::optional<ImpressionData> FromJson(const nlohmann::json& json);

  // An ImpressionDataContainer: {"impressionDataList": [...]}.
  static std::string ContainerJson(const std::vector<ImpressionData>& list);
  // nullopt when the text is not a container of valid entries.
  static std::optional<std::vector<ImpressionData>> ParseContainer(const std::string& text);
};

}  // namespace ZelkoTQ::Models::UpdateSession
