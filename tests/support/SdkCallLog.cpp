/*
 * Reads the JSON lines held by the bound memory sink back as calls that tests can compare. Nothing
 * is cached: All parses the lines afresh each time, and Summaries filters and formats its result.
 */
#include "tests/support/SdkCallLog.h"

#include "engine/storage/MemoryRecordSink.h"
#include "engine/storage/SdkCalls.h"

namespace TestSupport {
namespace {

Engine::MemoryRecordSink* Memory() {
  // The cast gives null both when no sink is bound and when it is of another type, so callers
  // check for null.
  return dynamic_cast<Engine::MemoryRecordSink*>(Engine::SdkCalls::Bound());
}

}  // namespace

std::vector<SdkCallLog::Call> SdkCallLog::All() {
  std::vector<Call> calls;
  Engine::MemoryRecordSink* memory = Memory();
  if (!memory) return calls;
  for (const std::string& line : memory->Lines()) {
    const auto record = nlohmann::ordered_json::parse(line, nullptr, false);
    // Text that fails to parse is discarded rather than thrown, and is skipped here with other
    // non-objects.
    if (!record.is_object()) continue;
    calls.push_back({record.value("service", ""), record.value("call", ""),
                     record.contains("args") ? record["args"] : nlohmann::ordered_json()});
  }
  return calls;
}

std::vector<std::string> SdkCallLog::Summaries(const std::string& service) {
  std::vector<std::string> summaries;
  for (const Call& call : All()) {
    if (!service.empty() && call.service != service) continue;
    summaries.push_back(call.service + " " + call.call + " " + call.args.dump());
  }
  return summaries;
}

void SdkCallLog::Clear() {
  if (Engine::MemoryRecordSink* memory = Memory()) memory->Clear();
}

}  // namespace TestSupport
