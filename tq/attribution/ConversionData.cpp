/*
 * Turns the callback's JSON text into a ConversionData in one pass. Members of the wrong kind are
 * noted in problems and replaced by defaults, so only text that is not an object fails the whole
 * read.
 */
#include "tq/attribution/ConversionData.h"

#include <algorithm>

#include "utils/Json.h"

namespace ZelkoTQAppsFlyer {

using ZelkoUtils::JsonValue;

std::optional<ConversionData> ConversionData::Read(std::string_view text,
                                                   const std::vector<std::string>& excluded,
                                                   const std::string& appsFlyerId) {
  const JsonValue parsed = ZelkoUtils::Json::Deserialize(text);
  if (!parsed.IsObject()) return std::nullopt;
  const ZelkoUtils::JsonObject& received = parsed.AsObject();
  ConversionData data;

  // Looked up in the full text rather than in kept, because the caller may exclude this member
  // from the copy. Null counts as absent and is not reported.
  if (const JsonValue* member = received.Find("is_first_launch")) {
    if (member->IsBool()) {
      data.firstLaunch = member->AsBool();
    } else if (!member->IsNull()) {
      data.problems.emplace_back("The conversion data's is_first_launch is not a boolean; taken as false.");
    }
  }
  for (const auto& [name, value] : received.Members()) {
    if (std::find(excluded.begin(), excluded.end(), name) == excluded.end()) data.kept.Set(name, value);
  }
  // An id that was excluded or missing is filled in without a problem being noted.
  const JsonValue* id = data.kept.Find("appsFlyerId");
  if (!id || !id->IsString()) {
    if (id)
      data.problems.emplace_back(
          "The conversion data's appsFlyerId is not a text; the SDK's id replaces it.");
    data.kept.Set("appsFlyerId", JsonValue(appsFlyerId));
  }
  // Read from the kept copy, so excluding af_status would leave the status empty.
  if (const JsonValue* member = data.kept.Find("af_status")) {
    if (member->IsString()) {
      data.status = member->AsString();
    } else if (!member->IsNull()) {
      data.problems.emplace_back("The conversion data's af_status is not a text; taken as absent.");
    }
  }
  return data;
}

}  // namespace ZelkoTQAppsFlyer
