/*
 * Turns each call reported to an outside service into one line of JSON and hands it to whichever
 * sink is bound. Record stamps the current time, has Line build the text and appends it; Bind and
 * Bound share one process-wide pointer, which nothing here owns or deletes.
 */
#include "engine/storage/SdkCalls.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/storage/RecordSink.h"

namespace Engine {
namespace {

RecordSink*& BoundSink() {
  static RecordSink* sink = nullptr;
  return sink;
}

// Expects a time of zero or more, which Line ensures by clamping: a negative one would give a
// negative remainder by 1000. 1500 gives second 1 and the fraction ".500".
std::string UtcText(long long milliseconds) {
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(milliseconds % 1000));
  return text;
}

}  // namespace

std::string SdkCalls::Line(long long utcMilliseconds, std::string_view service, std::string_view call,
                           const nlohmann::ordered_json& args) {
  // The ordered object keeps members in the order they are added, so the time comes first.
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = UtcText(utcMilliseconds < 0 ? 0 : utcMilliseconds);
  line["service"] = std::string(service);
  line["call"] = std::string(call);
  line["args"] = args;
  // Texts from outside may not be UTF-8: the record replaces what it cannot write instead of failing.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SdkCalls::Record(std::string_view service, std::string_view call, const nlohmann::ordered_json& args) {
  RecordSink* sink = BoundSink();
  if (!sink) return;
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  sink->Append(Line(now.count(), service, call, args));
}

void SdkCalls::Bind(RecordSink* sink) {
  BoundSink() = sink;
}

RecordSink* SdkCalls::Bound() {
  return BoundSink();
}

}  // namespace Engine
