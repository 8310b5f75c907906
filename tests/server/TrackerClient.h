#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace ServerTests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Talks to a service on loopback the way the game client does: form-encoded POSTs under /tracker, plus the
// admin API and raw bytes for malformed requests.
class TrackerClient {
 public:
  struct Answer {
    int status = 0;  // 0: no answer
    std::string body;
    nlohmann::json json;  // discarded when the body is not JSON
    int Code() const;     // "ServerReturnCode", or -1000 when absent
  };

  static constexpr int kGameId = 42;
  static constexpr const char* kSecret = "game-secret-7f3a9c";

  explicit TrackerClient(int port) : port_(port) {}

  static std::string Encode(const Fields& fields);
  // The three fields every request starts with.
  static Fields Common(int gameId = kGameId, const std::string& secret = kSecret);
  // Common fields followed by `fields`.
  static Fields With(const Fields& fields);
  static Fields InitializeFields(const std::string& deviceId, const std::string& deviceModel = "Pixel 7");

  Answer Post(const std::string& path, const std::string& body,
              const std::string& contentType = "application/x-www-form-urlencoded") const;
  Answer Tracker(const std::string& endpoint, const Fields& fields) const {
    return Post("/tracker" + endpoint, Encode(fields));
  }
  Answer Admin(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "test-admin-token-0123456789") const;
  Answer Get(const std::string& path,
             const std::vector<std::pair<std::string, std::string>>& headers = {}) const;
  // Sends bytes on a new connection and returns everything read until the server closes or `timeoutMs`.
  std::string Raw(const std::string& bytes, int timeoutMs = 3000) const;

  // Creates the test game (kGameId, kSecret) and returns the admin API's status.
  int CreateGame(const nlohmann::json& extra = nlohmann::json::object()) const;
  // Initializes a device and returns its player id (0 on failure).
  int64_t Initialize(const std::string& deviceId) const;

 private:
  int port_;
};

}  // namespace ServerTests
