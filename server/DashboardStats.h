#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "server/Database.h"

namespace Server {

// What the studio's dashboard shows of one game, aggregated by the database: players and active players
// per day, sessions and their lengths, the level funnel from the progress steps, performance reports per
// device model, payments, attribution sources, A/B groups and the latest reports. Every figure is computed
// by SQL that runs unchanged on SQLite and PostgreSQL.
class DashboardStats {
 public:
  // Days shown in the daily series, ending with the day of `nowMs` (UTC).
  static constexpr int64_t kDays = 30;
  static constexpr int64_t kRecent = 25;

  // The game's figures, or null when there is no such game.
  static nlohmann::json Read(Database& db, int64_t gameId, int64_t nowMs);
  // Every game with its player count, for the dashboard's game picker.
  static nlohmann::json Games(Database& db);

 private:
  static nlohmann::json Daily(Database& db, int64_t gameId, int64_t firstDay, int64_t lastDay);
  static nlohmann::json Sessions(Database& db, int64_t gameId);
  static nlohmann::json Funnel(Database& db, int64_t gameId);
  static nlohmann::json Performance(Database& db, int64_t gameId);
  static nlohmann::json Payments(Database& db, int64_t gameId);
  static nlohmann::json Attribution(Database& db, int64_t gameId);
  static nlohmann::json AbGroups(Database& db, int64_t gameId);
  static nlohmann::json Recent(Database& db, int64_t gameId);
};

}  // namespace Server
