#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TestSupport {

// The calls the SDK stand-ins recorded into the bound memory sink (the headless runtime's default),
// read back for the tests.
class SdkCallLog {
 public:
  struct Call {
    std::string service;
    std::string call;
    nlohmann::ordered_json args;
  };

  // Every recorded call, oldest first; empty when the bound sink is not a memory one.
  static std::vector<Call> All();
  // "service call args" for each call of the service (every service when empty), args as compact JSON.
  static std::vector<std::string> Summaries(const std::string& service = "");
  // Forgets what was recorded so far.
  static void Clear();
};

}  // namespace TestSupport
