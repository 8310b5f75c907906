#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/JsonObject.h"

namespace ZelkoTQAppsFlyer {

// The install's conversion data as the attribution SDK's callback text carries it, read with the
// depth-limited reader and checked member by member: "is_first_launch" counts only as a boolean,
// "af_status" only as a text, and the copy kept for the backend has no excluded member and always a
// text "appsFlyerId" (the SDK's id when the text had none, or one of another kind).
class ConversionData {
 public:
  // The members kept for the backend, in their order.
  ZelkoUtils::JsonObject kept;
  bool firstLaunch = false;
  // Empty when absent or not a text.
  std::string status;
  // What did not have the kind it should; each is logged by the caller.
  std::vector<std::string> problems;

  // Nullopt when the text is not a JSON object (or nests too deep to be read).
  static std::optional<ConversionData> Read(std::string_view text, const std::vector<std::string>& excluded,
                                            const std::string& appsFlyerId);
};

}  // namespace ZelkoTQAppsFlyer
