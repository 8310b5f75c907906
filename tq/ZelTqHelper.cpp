/*
 * Checks the backend's answers and prepares values for logs and integer conversion. The functions
 * share no state apart from the log.
 */
#include "tq/ZelTqHelper.h"

#include <cmath>
#include <cstdint>

#include "engine/text/NumberParser.h"
#include "utils/Json.h"

namespace ZelkoTQ {

ZelkoLog::ZelLog& ZelTqHelper::Log() {
  static ZelkoLog::ZelLog log("ZelTqHelper", ZelkoLog::DebugLevels::Info);
  return log;
}

bool ZelTqHelper::GetServerResult(std::string_view response, std::optional<ZelkoUtils::JsonObject>& result) {
  const ZelkoUtils::JsonValue parsed = ZelkoUtils::Json::Deserialize(response);
  result.reset();
  if (parsed.IsObject()) result = parsed.AsObject();
  // The logged code is -1 when the field or the whole object is missing, and 0 when the field is
  // present but does not parse. Success therefore also requires that the parse worked, and the
  // message adds the raw text to tell the cases apart.
  int32_t code = -1;
  const ZelkoUtils::JsonValue* value = result ? result->Find("ServerReturnCode") : nullptr;
  if (value != nullptr) {
    const std::optional<int32_t> read = Engine::NumberParser::ParseInt32(value->ToText());
    code = read.value_or(0);
    if (read && code == 0) return true;
  }
  std::string message = "Server Error! ServerReturnCode: " + std::to_string(code);
  if (value != nullptr) message += " result[\"ServerReturnCode\"] = " + Clip(value->ToText());
  Log().Error(message);
  return false;
}

std::string ZelTqHelper::Shorten(std::string_view identifier) {
  // Up to eight bytes only the first half is shown: "123456" becomes "123…", while "1234567890"
  // becomes "1234…90".
  if (identifier.size() <= 8) return std::string(identifier.substr(0, identifier.size() / 2)) + "…";
  return std::string(identifier.substr(0, 4)) + "…" + std::string(identifier.substr(identifier.size() - 2));
}

std::string ZelTqHelper::ShortenEach(std::string text, int64_t id) {
  if (id == 0) return text;
  const std::string digits = std::to_string(id);
  const std::string shortened = Shorten(digits);
  // The search resumes after the inserted text, so a replacement is not scanned again.
  for (size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + shortened.size()))
    text.replace(at, digits.size(), shortened);
  return text;
}

int32_t ZelTqHelper::ClampToInt32(double value) {
  // NaN fails both comparisons below, so it must be handled first; casting it, or a value out of
  // range, would be undefined.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

std::string ZelTqHelper::Clip(std::string_view text) {
  constexpr size_t limit = 512;
  if (text.size() <= limit) return std::string(text);
  return std::string(text.substr(0, limit)) + "… (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace ZelkoTQ
