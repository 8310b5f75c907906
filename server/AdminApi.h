#pragma once

#include <string>

#include "server/BatchWriter.h"
#include "server/Reply.h"

namespace Server {

// The studio's API under /admin: games, their settings, quality per device model, A/B tests, and a
// player's reports. Every call carries "Authorization: Bearer TOKEN"; without a configured token the API
// is closed.
class AdminApi {
 public:
  AdminApi(BatchWriter& writer, std::string token) : writer_(writer), token_(std::move(token)) {}

  bool Enabled() const { return !token_.empty(); }
  // `path` is the full path starting with "/admin".
  Reply Handle(const std::string& method, const std::string& path, const std::string& body,
               const std::string& authorization);

 private:
  Reply CreateGame(const std::string& body);
  Reply UpdateGame(int64_t gameId, const std::string& body);
  Reply GetGame(int64_t gameId);
  static Reply GetGameRows(Database& db, int64_t gameId);
  Reply SetQuality(int64_t gameId, const std::string& body);
  Reply SetAbTest(int64_t gameId, int64_t testId, const std::string& body);
  Reply GetPlayer(int64_t gameId, int64_t playerId);

  BatchWriter& writer_;
  std::string token_;
};

}  // namespace Server
