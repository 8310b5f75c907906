/*
 * Checks the backend's answer to the initialize request member by member and copies what passes
 * into a struct. The first failed check leaves its reason in *error and returns nullopt, so a
 * caller sees a complete result or none.
 */
#include "tq/ZelTqInitializeAnswer.h"

#include <limits>

#include "utils/Json.h"

namespace ZelkoTQ {
namespace {

// 2^53 - 1: a double holds every integer up to here exactly, so such an id survives JSON readers
// that keep numbers as doubles.
constexpr int64_t MaxPlayerId = (int64_t{1} << 53) - 1;
constexpr int64_t EarliestServerTime = 1000000000000LL;  // 2001-09-09
constexpr int64_t LatestServerTime = 4102444800000LL;    // 2100-01-01

// Nullopt stands for absent, not an integer and out of range alike: 2147483647 passes, 2147483648
// does not.
std::optional<int32_t> Int32(const ZelkoUtils::JsonValue* value) {
  if (value == nullptr || !value->IsInteger()) return std::nullopt;
  const int64_t number = value->AsInteger();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(number);
}

}  // namespace

std::optional<ZelTqInitializeAnswer> ZelTqInitializeAnswer::Read(const ZelkoUtils::JsonObject& answer,
                                                                 std::string* error) {
  auto fail = [error](const char* why) -> std::optional<ZelTqInitializeAnswer> {
    if (error) *error = why;
    return std::nullopt;
  };
  ZelTqInitializeAnswer read;
  const ZelkoUtils::JsonValue* playerId = answer.Find("playerId");
  if (playerId == nullptr || !playerId->IsInteger() || playerId->AsInteger() <= 0 ||
      playerId->AsInteger() > MaxPlayerId)
    return fail("\"playerId\" is not a positive integer");
  read.playerId = playerId->AsInteger();

  // The group is looked up only when the id is there; otherwise both keep their defaults, no id
  // and group 0.
  if (const ZelkoUtils::JsonValue* abTestId = answer.Find("abTestId")) {
    read.abTestId = Int32(abTestId);
    const std::optional<int32_t> group = Int32(answer.Find("abTestGroup"));
    if (!read.abTestId || !group) return fail("\"abTestId\" comes without an integer \"abTestGroup\"");
    read.abTestGroup = *group;
  }

  const ZelkoUtils::JsonValue* gameSettings = answer.Find("gameSettings");
  if (gameSettings == nullptr || !gameSettings->IsString()) return fail("\"gameSettings\" is not a text");
  // The settings are JSON inside a JSON string, so they need a second parse of their own.
  const ZelkoUtils::JsonValue record = ZelkoUtils::Json::Deserialize(gameSettings->AsString());
  if (!record.IsObject()) return fail("\"gameSettings\" is not the text of a JSON object");
  read.gameSettings = ZelTqGameSettings::FromJson(record.AsObject());

  if (const ZelkoUtils::JsonValue* serverTime = answer.Find("serverTime")) {
    if (!serverTime->IsInteger() || serverTime->AsInteger() < EarliestServerTime ||
        serverTime->AsInteger() > LatestServerTime)
      return fail("\"serverTime\" is not a time in Unix milliseconds");
    read.serverTime = serverTime->AsInteger();
  }
  return read;
}

}  // namespace ZelkoTQ
