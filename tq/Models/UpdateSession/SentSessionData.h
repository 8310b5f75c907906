#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZelkoTQ::Models::UpdateSession {

// One session entry waiting for the backend: its key (player id, "_", server time in Unix seconds),
// its foreground seconds and the impressions text of its period ("{}" for none).
struct SentSessionData {
  std::string Key;             // "k"
  int32_t Duration = 0;        // "d"
  std::string ImpressionData;  // "i"

  // {"k", "d", "i"} in that order.
  nlohmann::ordered_json ToJson() const;
  static std::optional<SentSessionData> FromJson(const nlohmann::json& json);

  // A SentSessionDataContainer: {"impressionDataList": [...]}.
  static std::string ContainerJson(const std::vector<SentSessionData>& list);
  // nullopt when the text is not a container of valid entries.
  static std::optional<std::vector<SentSessionData>> ParseContainer(const std::string& text);
};

}  // namespace ZelkoTQ::Models::UpdateSession
