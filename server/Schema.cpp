/*
 * Brings a database up to the newest schema. The migrations form an ordered list whose positions
 * are the version numbers, and schema_migrations records which have run. Migrate reads the highest
 * recorded version and applies the later ones, all inside one transaction, so a failure leaves the
 * database as it was. The SQL is shared by both dialects except for the auto-numbered key, which
 * is filled in just before a migration runs.
 */
#include "server/Schema.h"

#include <chrono>
#include <string>
#include <vector>

namespace Server {

namespace {

// {ID} is the dialect's auto-numbered key column.
const std::vector<std::string>& Migrations() {
  // Entry 0 is version 1, entry 1 is version 2. Add new migrations at the end only: reordering
  // shifts the versions, and editing an entry does nothing for databases that have already
  // recorded it.
  static const std::vector<std::string> migrations = {
      R"sql(
CREATE TABLE games (
  game_id BIGINT PRIMARY KEY,
  secret_salt TEXT NOT NULL,
  secret_hash TEXT NOT NULL,
  game_settings TEXT NOT NULL,
  remote_settings TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE TABLE players (
  id BIGINT PRIMARY KEY,
  game_id BIGINT NOT NULL REFERENCES games (game_id),
  device_id TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  UNIQUE (game_id, device_id)
);
CREATE TABLE devices (
  player_id BIGINT PRIMARY KEY REFERENCES players (id),
  platform BIGINT NOT NULL,
  environment BIGINT NOT NULL,
  user_age BIGINT NOT NULL,
  lang TEXT NOT NULL,
  device_model TEXT NOT NULL,
  device_os TEXT NOT NULL,
  client_version TEXT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE TABLE advertiser_ids (
  player_id BIGINT PRIMARY KEY REFERENCES players (id),
  advertiser_id TEXT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE TABLE ab_tests (
  game_id BIGINT NOT NULL REFERENCES games (game_id),
  test_id BIGINT NOT NULL,
  active BIGINT NOT NULL,
  PRIMARY KEY (game_id, test_id)
);
CREATE TABLE ab_groups (
  game_id BIGINT NOT NULL,
  test_id BIGINT NOT NULL,
  group_id BIGINT NOT NULL,
  weight BIGINT NOT NULL,
  settings TEXT NOT NULL,
  PRIMARY KEY (game_id, test_id, group_id),
  FOREIGN KEY (game_id, test_id) REFERENCES ab_tests (game_id, test_id)
);
CREATE TABLE ab_assignments (
  player_id BIGINT PRIMARY KEY REFERENCES players (id),
  test_id BIGINT NOT NULL,
  group_id BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE TABLE quality_settings (
  game_id BIGINT NOT NULL REFERENCES games (game_id),
  device_model TEXT NOT NULL,
  quality BIGINT NOT NULL,
  PRIMARY KEY (game_id, device_model)
);
CREATE TABLE sessions (
  id {ID},
  player_id BIGINT NOT NULL REFERENCES players (id),
  entry_key TEXT NOT NULL,
  duration BIGINT NOT NULL,
  impressions TEXT NOT NULL,
  entry_hash TEXT NOT NULL,
  confirmed BIGINT NOT NULL,
  received_at BIGINT NOT NULL,
  UNIQUE (player_id, entry_hash)
);
CREATE INDEX sessions_by_key ON sessions (player_id, entry_key);
CREATE TABLE impressions (
  id {ID},
  session_id BIGINT NOT NULL REFERENCES sessions (id),
  ad_group_type TEXT,
  ad_network TEXT,
  ad_unit_format TEXT,
  watch_count BIGINT NOT NULL,
  revenue DOUBLE PRECISION NOT NULL
);
CREATE INDEX impressions_by_session ON impressions (session_id);
CREATE TABLE legacy_sessions (
  id {ID},
  player_id BIGINT NOT NULL REFERENCES players (id),
  duration BIGINT NOT NULL,
  rewarded_watched BIGINT NOT NULL,
  interstitial_watched BIGINT NOT NULL,
  banner_watched BIGINT NOT NULL,
  est_banner_revenue BIGINT NOT NULL,
  est_interstitial_revenue BIGINT NOT NULL,
  est_rewarded_revenue BIGINT NOT NULL,
  received_at BIGINT NOT NULL
);
CREATE TABLE progress_steps (
  id {ID},
  player_id BIGINT NOT NULL REFERENCES players (id),
  step_name TEXT NOT NULL,
  step_count BIGINT NOT NULL,
  step_duration BIGINT NOT NULL,
  status BIGINT NOT NULL,
  received_at BIGINT NOT NULL
);
CREATE INDEX progress_by_player ON progress_steps (player_id);
CREATE TABLE performance_reports (
  id {ID},
  game_id BIGINT NOT NULL REFERENCES games (game_id),
  device_model TEXT NOT NULL,
  device_os TEXT NOT NULL,
  quality_setting BIGINT NOT NULL,
  initial_fps BIGINT NOT NULL,
  final_fps BIGINT NOT NULL,
  received_at BIGINT NOT NULL
);
CREATE TABLE payments (
  id {ID},
  game_id BIGINT NOT NULL REFERENCES games (game_id),
  player_id BIGINT NOT NULL REFERENCES players (id),
  is_subscription BIGINT NOT NULL,
  receipt_hash TEXT NOT NULL,
  price TEXT,
  currency TEXT,
  user_initiated BIGINT NOT NULL,
  received_at BIGINT NOT NULL,
  UNIQUE (game_id, receipt_hash)
);
CREATE TABLE attributions (
  player_id BIGINT PRIMARY KEY REFERENCES players (id),
  conversion_data TEXT NOT NULL,
  ref_source TEXT,
  ref_campaign TEXT,
  ref_ad_group TEXT,
  ref_creative TEXT,
  updated_at BIGINT NOT NULL
);
CREATE TABLE push_tokens (
  player_id BIGINT PRIMARY KEY REFERENCES players (id),
  push_token TEXT NOT NULL,
  updated_at BIGINT NOT NULL
);
)sql",
      // A progress batch the client sends again after losing the answer carries the key it was first sent
      // with; the key is kept so that the resend is absorbed.
      R"sql(
CREATE TABLE progress_batches (
  player_id BIGINT NOT NULL REFERENCES players (id),
  batch_key TEXT NOT NULL,
  received_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, batch_key)
);
)sql",
  };
  return migrations;
}

std::string ForDialect(std::string sql, Database::Dialect dialect) {
  // Both forms number rows by themselves. SQLite does so only for a column declared exactly
  // INTEGER PRIMARY KEY, which aliases the rowid; BIGINT would not work there.
  const std::string id =
      dialect == Database::Dialect::Postgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY";
  // Replaces every occurrence, as one migration creates several tables. Searching again from the
  // same position is fine because the inserted text does not contain {ID}.
  for (size_t at = sql.find("{ID}"); at != std::string::npos; at = sql.find("{ID}", at))
    sql.replace(at, 4, id);
  return sql;
}

// Wall-clock milliseconds since the Unix epoch; they are stored, so a steady clock, which has no
// fixed epoch, would not do.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int Schema::LatestVersion() {
  return static_cast<int>(Migrations().size());
}

// Can run at every start: with nothing new, the loop does not execute and only the empty
// bookkeeping commits. Throws if a step fails, after trying to roll back.
void Schema::Migrate(Database& db) {
  const bool postgres = db.GetDialect() == Database::Dialect::Postgres;
  // Outside the try block, because there is nothing to roll back if opening the transaction fails.
  // On SQLite this already takes the write lock, so only PostgreSQL needs the advisory lock below,
  // which it releases when the transaction ends.
  db.Begin();
  try {
    // Serialises concurrent starts: the second process waits, then finds the migrations applied.
    if (postgres) db.Query("SELECT pg_advisory_xact_lock(8420)", {});
    // Must exist before the version is read; on a new database this creates it.
    db.Execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT "
        "NULL)");
    // MAX over an empty table is NULL, which COALESCE turns into 0, so a new database starts with
    // version 1.
    const auto rows = db.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
    const int current = std::stoi(rows.at(0).at(0).value_or("0"));
    // With version 1 recorded and two migrations known, only v = 2 runs, taken from index 1. A
    // database newer than this list is left alone.
    for (int v = current + 1; v <= LatestVersion(); ++v) {
      // Goes through Execute because a migration holds many statements and no parameters.
      db.Execute(ForDialect(Migrations()[v - 1], db.GetDialect()));
      // Recorded in the same transaction as the change itself, so a version is never marked
      // without its tables, nor the reverse.
      db.Query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)", {int64_t{v}, NowMs()});
    }
    db.Execute("COMMIT");
  } catch (...) {
    // A failing rollback, for instance on a lost connection, is swallowed so that it does not hide
    // the first error.
    try {
      db.Execute("ROLLBACK");
    } catch (...) {
    }
    // Rethrows the original exception, keeping its type and, for a DbError, its retryable mark.
    throw;
  }
}

}  // namespace Server
