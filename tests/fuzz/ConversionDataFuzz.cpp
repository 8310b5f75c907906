// The attribution SDK's conversion-data callback text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "tq/attribution/ConversionData.h"
#include "utils/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  static const std::vector<std::string> excluded = {"is_first_launch", "af_message", "click_time",
                                                    "install_time"};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = ZelkoTQAppsFlyer::ConversionData::Read(text, excluded, "sdk-id");
  if (!read) return 0;
  for (const auto& member : read->kept.Members()) {
    if (std::find(excluded.begin(), excluded.end(), member.first) != excluded.end())
      Fuzz::Broken("an excluded member was kept");
  }
  const ZelkoUtils::JsonValue* id = read->kept.Find("appsFlyerId");
  if (!id || !id->IsString()) Fuzz::Broken("the kept copy has no text appsFlyerId");
  // What is stored for the backend must read back as an object. Names that differ only in bytes that
  // are not UTF-8 become one name there, since JSON text cannot hold those bytes.
  const std::string stored = ZelkoUtils::JsonValue(read->kept).ToJson();
  const ZelkoUtils::JsonValue again = ZelkoUtils::Json::Deserialize(stored);
  if (!again.IsObject() || again.AsObject().size() > read->kept.size() ||
      !again.AsObject().Contains("appsFlyerId"))
    Fuzz::Broken("the stored copy does not read back");
  return 0;
}
