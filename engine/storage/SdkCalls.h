#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class RecordSink;

// What the game tells the outside SDKs it would use (attribution, analytics, the social SDK, the
// engine's analytics): their local stand-ins record every call here, one JSON line each,
//   {"time":"2026-12-26T00:16:37.123Z","service":"attribution","call":"sendEvent","args":{...}}
// so a person can read what each service would have been told. The platform binds where the lines go:
// a capped file in the data folder (FileName) on the desktop and headless, the console on the web,
// memory otherwise. With nothing bound a call is not recorded.
class SdkCalls {
 public:
  static constexpr std::string_view FileName = "sdk-calls.jsonl";

  static void Record(std::string_view service, std::string_view call,
                     const nlohmann::ordered_json& args = nlohmann::ordered_json::object());
  // The line Record writes, at the given UTC time in milliseconds since the epoch.
  static std::string Line(long long utcMilliseconds, std::string_view service, std::string_view call,
                          const nlohmann::ordered_json& args);

  // The context binds its sink while it runs; Bind(nullptr) unbinds. The sink must outlive the binding.
  static void Bind(RecordSink* sink);
  static RecordSink* Bound();
};

}  // namespace Engine
