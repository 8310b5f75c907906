#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace Server {

// The answer to a request: HTTP status and a JSON envelope whose "ServerReturnCode" is 0 on success,
// -1 for a failure worth retrying, and a positive code for a permanent rejection.
class Reply {
 public:
  enum Code : int {
    kOk = 0,
    kTransient = -1,
    kBadRequest = 1,
    kUnauthorized = 2,
    kUnknownPlayer = 3,
    kReceiptRejected = 4,
    kTooLarge = 5,
    kNotFound = 6,
  };
  // How the endpoint's client judges an answer: by the envelope's code, or by the HTTP status alone (there
  // a rejection must not be a 200).
  enum class Judged { ByEnvelope, ByStatus };

  static Reply Ok(nlohmann::json members = nlohmann::json::object());
  // Success for a report of a known player (the access log names the player).
  static Reply OkFor(int64_t playerId);
  static Reply Error(Code code, Judged judged, const std::string& message);

  int status = 200;
  nlohmann::json body;
  int64_t playerId = 0;  // for the access log; 0 when none

  std::string Text() const;
};

}  // namespace Server
