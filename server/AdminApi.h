#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/BatchWriter.h"
#include "server/Reply.h"

namespace Server {

// The studio's API under /admin: games, their settings, quality per device model, A/B tests, and a
// player's reports. Every call carries "Authorization: Bearer TOKEN"; without a configured token the API
// is closed.
class AdminApi {
 public:
  // `reader` is a connection of its own for the dashboard's aggregations, which read much and write
  // nothing: they run beside the writer instead of holding up the game's writes in its transactions.
  AdminApi(BatchWriter& writer, std::string token, std::unique_ptr<Database> reader)
      : writer_(writer), token_(std::move(token)), reader_(std::move(reader)) {}

  bool Enabled() const { return !token_.empty(); }
  // `path` is the full path starting with "/admin".
  Reply Handle(const std::string& method, const std::string& path, const std::string& body,
               const std::string& authorization);

 private:
  Reply CreateGame(const std::string& body);
  Reply UpdateGame(int64_t gameId, const std::string& body);
  Reply GetGame(int64_t gameId);
  Reply ListGames();
  // The dashboard's figures of one game.
  Reply GetStats(int64_t gameId);
  static Reply GetGameRows(Database& db, int64_t gameId);
  Reply SetQuality(int64_t gameId, const std::string& body);
  Reply SetAbTest(int64_t gameId, int64_t testId, const std::string& body);
  Reply GetPlayer(int64_t gameId, int64_t playerId);

  // Runs `work` on the reader in one read-only snapshot; 503 when the database fails.
  Reply Read(const std::function<Reply(Database&)>& work);

  BatchWriter& writer_;
  std::string token_;
  std::mutex readerMutex_;
  std::unique_ptr<Database> reader_;
};

}  // namespace Server
