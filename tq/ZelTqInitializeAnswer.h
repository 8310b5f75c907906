#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tq/ZelTqGameSettings.h"
#include "utils/JsonObject.h"

namespace ZelkoTQ {

// The members of a successful initialize answer the client relies on, read and checked before any of
// them is used, so a malformed answer changes nothing and counts as a failed attempt.
struct ZelTqInitializeAnswer {
  int64_t playerId = 0;
  std::optional<int32_t> abTestId;
  int32_t abTestGroup = 0;
  ZelTqGameSettings gameSettings;
  std::optional<int64_t> serverTime;  // Unix milliseconds

  // Nullopt, with the reason in *error, when a required member is missing or of another type:
  // "playerId" a positive integer below 2^53; "abTestId" and "abTestGroup" 32-bit integers, both or
  // neither; "gameSettings" the text of a JSON object; "serverTime", when present, Unix milliseconds
  // between 2001 and 2100.
  static std::optional<ZelTqInitializeAnswer> Read(const ZelkoUtils::JsonObject& answer, std::string* error);
};

}  // namespace ZelkoTQ
