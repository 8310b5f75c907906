#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/JsonObject.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// Reads the backend's answer envelope: a JSON object whose integer "ServerReturnCode" is 0 on success.
class ZelTqHelper {
 public:
  // True for a success envelope. `result` receives the top-level object whenever the text is one,
  // success or not.
  static bool GetServerResult(std::string_view response, std::optional<ZelkoUtils::JsonObject>& result);

  // An identifier cut for logs: its first four and last two characters.
  static std::string Shorten(std::string_view identifier);
  // A response text cut for logs, so a huge answer does not flood them.
  static std::string Clip(std::string_view text);
  // The text with every occurrence of the id's digits shortened as Shorten does; 0 leaves it as it is.
  static std::string ShortenEach(std::string text, int64_t id);

  // A floating value as an int32 without overflow: truncated toward zero, clamped to the int32 range,
  // and 0 for NaN.
  static int32_t ClampToInt32(double value);

  // "ZelTqHelper", level Info.
  static ZelkoLog::ZelLog& Log();
};

}  // namespace ZelkoTQ
