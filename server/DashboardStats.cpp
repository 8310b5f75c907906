/*
 * Builds the dashboard's figures as JSON from SQL aggregations written for both SQLite and
 * PostgreSQL. Control enters at Games for the list or at Read for one game; Read calls one builder
 * per section and joins their answers into one object. Query cells arrive as optional texts and
 * pass through the small converters at the top, which decide what a missing value becomes. Nothing
 * is kept between calls: the connection, the game id and the time come in as arguments. Daily and
 * Sessions share the query text kPlays, so both count the same plays.
 */
#include "server/DashboardStats.h"

#include <map>
#include <string>
#include <utility>

#include "server/RequestFields.h"

namespace Server {

using nlohmann::json;

namespace {

// The queries spell out the same 86400000, so the two must stay equal. Dividing epoch milliseconds
// by it makes every day a UTC day.
constexpr int64_t kDayMs = 86400000;

// A missing text, such as the SUM of no rows, reads as 0.
int64_t Int(const std::optional<std::string>& text) {
  int64_t value = 0;
  if (text) RequestFields::ParseInteger(*text, value);
  return value;
}

// PostgreSQL answers averages as numeric texts with many decimals; SQLite as plain reals.
double Real(const std::optional<std::string>& text) {
  if (!text) return 0.0;
  try {
    return std::stod(*text);
  } catch (...) {
    // stod throws on text without a leading number and on values outside a double's range; the
    // figure then becomes 0 instead of failing the whole answer.
    return 0.0;
  }
}

// Keeps a database null apart from an empty text: the first becomes JSON null, the second "".
json TextOrNull(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

// Rounds to two decimals so both databases answer the same figure.
double Round2(double value) {
  // The cast cuts toward zero, so half a unit is added away from zero first: 1.236 gives 123.6,
  // then 124.1, then 124 and 1.24; -1.236 gives -124.1 and -1.24.
  return static_cast<double>(static_cast<int64_t>(value * 100.0 + (value < 0 ? -0.5 : 0.5))) / 100.0;
}

// "L001" → 1; anything else (GameStart, names the client does not make) → 0.
int64_t LevelOf(const std::string& name) {
  // Ten characters leave at most nine digits after the "L", so the sum below stays far inside
  // int64_t. "L000" also yields 0 and so counts as no level.
  if (name.size() < 2 || name.size() > 10 || name[0] != 'L') return 0;
  int64_t level = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    level = level * 10 + (name[i] - '0');
  }
  return level;
}

// Every timed play of the game's players: session entries and legacy session reports, in seconds.
const char* kPlays =
    "SELECT s.player_id AS player_id, s.duration AS duration, s.received_at AS received_at FROM sessions s "
    "JOIN players p ON p.id = s.player_id WHERE p.game_id = $1 "
    "UNION ALL SELECT l.player_id, l.duration, l.received_at FROM legacy_sessions l "
    "JOIN players p ON p.id = l.player_id WHERE p.game_id = $1";

}  // namespace

// Counts players in a subquery per game rather than through a join, so a game without players is
// still listed, with 0.
json DashboardStats::Games(Database& db) {
  json games = json::array();
  for (const auto& row :
       db.Query("SELECT g.game_id, (SELECT COUNT(*) FROM players p WHERE p.game_id = g.game_id) "
                "FROM games g ORDER BY g.game_id",
                {})) {
    games.push_back({{"gameId", Int(row[0])}, {"players", Int(row[1])}});
  }
  return games;
}

// Each section runs its own queries, so the figures agree with each other only if the caller holds
// one snapshot around the whole call.
json DashboardStats::Read(Database& db, int64_t gameId, int64_t nowMs) {
  // JSON null tells the caller that the game does not exist; a known game without data gets a full
  // object of zeros and empty lists.
  if (db.Query("SELECT 1 FROM games WHERE game_id = $1", {gameId}).empty()) return nullptr;
  // Whole days since the epoch: 1700000000000 / 86400000 gives day 19675. The window includes
  // today, hence the + 1 below: were kDays 3, it would run from 19673 to 19675.
  const int64_t lastDay = nowMs / kDayMs;
  const int64_t firstDay = lastDay - kDays + 1;
  const int64_t players =
      Int(db.Query("SELECT COUNT(*) FROM players WHERE game_id = $1", {gameId}).at(0).at(0));
  return {{"gameId", gameId},
          {"serverTime", nowMs},
          {"players", players},
          {"daily", Daily(db, gameId, firstDay, lastDay)},
          {"sessions", Sessions(db, gameId)},
          {"funnel", Funnel(db, gameId)},
          {"performance", Performance(db, gameId)},
          {"payments", Payments(db, gameId)},
          {"attribution", Attribution(db, gameId)},
          {"abTests", AbGroups(db, gameId)},
          {"recent", Recent(db, gameId)}};
}

// Fills one record per day from three queries, then walks the days in order to add up the running
// player total.
json DashboardStats::Daily(Database& db, int64_t gameId, int64_t firstDay, int64_t lastDay) {
  struct Day {
    int64_t newPlayers = 0, active = 0, sessions = 0, seconds = 0;
  };
  std::map<int64_t, Day> days;
  // Indexing creates a zeroed entry, so days on which nothing happened still appear in the answer.
  for (int64_t day = firstDay; day <= lastDay; ++day) days[day];
  const int64_t since = firstDay * kDayMs;
  for (const auto& row : db.Query("SELECT created_at / 86400000 AS day, COUNT(*) FROM players "
                                  "WHERE game_id = $1 AND created_at >= $2 GROUP BY created_at / 86400000",
                                  {gameId, since})) {
    // Uses find rather than indexing, because a row dated after lastDay would otherwise add a day
    // outside the window.
    if (auto it = days.find(Int(row[0])); it != days.end()) it->second.newPlayers = Int(row[1]);
  }
  // A player is active on a day they were created or sent a session or progress report.
  for (const auto& row : db.Query(
           "SELECT a.day, COUNT(DISTINCT a.player_id) FROM ("
           "SELECT id AS player_id, created_at / 86400000 AS day FROM players WHERE game_id = $1 AND "
           "created_at >= $2 "
           "UNION ALL SELECT s.player_id, s.received_at / 86400000 FROM sessions s JOIN players p ON p.id = "
           "s.player_id WHERE p.game_id = $1 AND s.received_at >= $2 "
           "UNION ALL SELECT l.player_id, l.received_at / 86400000 FROM legacy_sessions l JOIN players p ON "
           "p.id = "
           "l.player_id WHERE p.game_id = $1 AND l.received_at >= $2 "
           "UNION ALL SELECT g.player_id, g.received_at / 86400000 FROM progress_steps g JOIN players p ON "
           "p.id = "
           "g.player_id WHERE p.game_id = $1 AND g.received_at >= $2"
           ") a GROUP BY a.day",
           {gameId, since})) {
    if (auto it = days.find(Int(row[0])); it != days.end()) it->second.active = Int(row[1]);
  }
  // The placeholder $1 sits inside kPlays and $2 in the wrapper around it, so the order of the
  // arguments serves both.
  for (const auto& row :
       db.Query(std::string("SELECT received_at / 86400000, COUNT(*), SUM(duration) FROM (") + kPlays +
                    ") plays WHERE received_at >= $2 GROUP BY received_at / 86400000",
                {gameId, since})) {
    if (auto it = days.find(Int(row[0])); it != days.end()) {
      it->second.sessions = Int(row[1]);
      it->second.seconds = Int(row[2]);
    }
  }
  // Players created before the window are the starting point of the running total. With 100 of
  // them and 3 and 2 new players on the first two days, the days show 103 and 105.
  int64_t total =
      Int(db.Query("SELECT COUNT(*) FROM players WHERE game_id = $1 AND created_at < $2", {gameId, since})
              .at(0)
              .at(0));
  json out = json::array();
  for (const auto& [day, figures] : days) {
    // Relies on the map's ascending keys: each day's total must include all days before it.
    total += figures.newPlayers;
    out.push_back({{"day", day},
                   {"newPlayers", figures.newPlayers},
                   {"players", total},
                   {"activePlayers", figures.active},
                   {"sessions", figures.sessions},
                   {"playSeconds", figures.seconds}});
  }
  return out;
}

// Sums up play lengths over the game's whole history, not just the window that Daily covers.
json DashboardStats::Sessions(Database& db, int64_t gameId) {
  // An aggregate without GROUP BY returns one row even for no plays, which is what makes the at(0)
  // calls below valid.
  const auto totals =
      db.Query(std::string("SELECT COUNT(*), COALESCE(SUM(duration), 0), COUNT(DISTINCT player_id) "
                           "FROM (") +
                   kPlays + ") plays",
               {gameId});
  // The median is the middle row, or the mean of the two middle rows, of the durations in order.
  const auto median =
      db.Query(std::string("SELECT AVG(duration) FROM (SELECT duration, ROW_NUMBER() OVER (ORDER BY "
                           "duration) AS r, COUNT(*) OVER () AS c FROM (") +
                   kPlays + ") plays) ranked WHERE r IN ((c + 1) / 2, (c + 2) / 2)",
               {gameId});
  // The positions here must match the numbers of the CASE below, and the seconds must match its
  // limits. A play of 59 s falls in entry 0, one of 60 s in entry 1 and one of 1800 s in entry 5.
  static const std::vector<std::pair<int64_t, std::string>> kBuckets = {
      {0, "under 1 min"}, {60, "1–3 min"},    {180, "3–5 min"},
      {300, "5–10 min"},  {600, "10–30 min"}, {1800, "30 min and more"}};
  json buckets = json::array();
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    // Starts every length at 0, since the grouped query returns no row for a length nobody played.
    buckets.push_back({{"label", kBuckets[i].second}, {"fromSeconds", kBuckets[i].first}, {"sessions", 0}});
  }
  for (const auto& row : db.Query(
           std::string(
               "SELECT CASE WHEN duration < 60 THEN 0 WHEN duration < 180 THEN 1 WHEN duration < 300 THEN 2 "
               "WHEN duration < 600 THEN 3 WHEN duration < 1800 THEN 4 ELSE 5 END AS bucket, COUNT(*) FROM "
               "(") +
               kPlays + ") plays GROUP BY 1",
           {gameId})) {
    const int64_t bucket = Int(row[0]);
    if (bucket >= 0 && bucket < static_cast<int64_t>(buckets.size()))
      buckets[bucket]["sessions"] = Int(row[1]);
  }
  const int64_t count = Int(totals.at(0).at(0));
  // Without plays the median is null rather than 0, which would read as a real length. With 4
  // plays the ranks are (4 + 1) / 2 = 2 and (4 + 2) / 2 = 3, whose mean is taken; with 5 both are
  // 3.
  return {{"count", count},
          {"playSeconds", Int(totals.at(0).at(1))},
          {"players", Int(totals.at(0).at(2))},
          {"medianSeconds", count == 0 ? json(nullptr) : json(Round2(Real(median.at(0).at(0))))},
          {"lengths", buckets}};
}

// The cast to double comes before the division, so 100 s over 3 plays gives 33.33 and not 33; the
// filter on step_count prevents a division by zero. The median ranks records, not plays, so a
// record of 10 plays weighs as much as one of a single play. Each name has one median, and MAX
// only carries it through the grouping.
json DashboardStats::Funnel(Database& db, int64_t gameId) {
  // One row per level step name. A progress record merges `step_count` finished plays of one outcome;
  // its time per play is the record's seconds shared among them.
  const auto rows = db.Query(
      "WITH steps AS (SELECT s.step_name AS name, s.player_id AS player_id, s.step_count AS plays, "
      "CAST(s.step_duration AS DOUBLE PRECISION) / s.step_count AS seconds, s.status AS status "
      "FROM progress_steps s JOIN players p ON p.id = s.player_id "
      "WHERE p.game_id = $1 AND s.step_count > 0 AND s.step_name LIKE 'L%' AND LENGTH(s.step_name) <= 10), "
      "ranked AS (SELECT name, seconds, ROW_NUMBER() OVER (PARTITION BY name ORDER BY seconds) AS r, "
      "COUNT(*) OVER (PARTITION BY name) AS c FROM steps), "
      "medians AS (SELECT name, AVG(seconds) AS median FROM ranked WHERE r IN ((c + 1) / 2, (c + 2) / 2) "
      "GROUP BY name) "
      "SELECT steps.name, COUNT(DISTINCT steps.player_id), "
      "COUNT(DISTINCT CASE WHEN steps.status = 1 THEN steps.player_id END), SUM(steps.plays), "
      "SUM(CASE WHEN steps.status = 1 THEN steps.plays ELSE 0 END), MAX(medians.median) "
      "FROM steps JOIN medians ON medians.name = steps.name GROUP BY steps.name "
      "ORDER BY LENGTH(steps.name), steps.name LIMIT 1000",
      {gameId});
  // "GameStart" is not a level name and the query above leaves it out, so the top of the funnel is
  // counted on its own, each player once.
  const int64_t started =
      Int(db.Query("SELECT COUNT(DISTINCT s.player_id) FROM progress_steps s JOIN players p ON "
                   "p.id = s.player_id WHERE p.game_id = $1 AND s.step_name = 'GameStart'",
                   {gameId})
              .at(0)
              .at(0));
  // Keyed by the number, so the levels come out in numeric order whatever their names looked like.
  std::map<int64_t, json> levels;
  for (const auto& row : rows) {
    // The SQL pattern only narrows the names down; this check also drops those like "Lobby", which
    // pass LIKE 'L%' but hold no number.
    const int64_t level = LevelOf(row[0].value_or(""));
    if (level == 0 || levels.count(level))
      continue;  // "L01" and "L001" are one level; the client sends the latter
    const int64_t plays = Int(row[3]);
    const int64_t wins = Int(row[4]);
    // Winners are distinct players while wins are plays, so one player winning twice adds 1 and 2.
    // The win rate is a share from 0 to 1: 2 wins in 3 plays give 0.67.
    levels[level] = {
        {"level", level},
        {"players", Int(row[1])},
        {"winners", Int(row[2])},
        {"plays", plays},
        {"wins", wins},
        {"winRate", plays == 0 ? 0.0 : Round2(static_cast<double>(wins) / static_cast<double>(plays))},
        {"medianSeconds", Round2(Real(row[5]))}};
  }
  json out = json::array();
  for (auto& [level, figures] : levels) out.push_back(std::move(figures));
  return {{"started", started}, {"levels", out}};
}

// Groups the reports by device model, the most reported first. The left join keeps models without
// a quality setting. COUNT(*) counts joined rows, so it equals the number of reports only while a
// game has at most one setting per model.
json DashboardStats::Performance(Database& db, int64_t gameId) {
  json models = json::array();
  for (const auto& row : db.Query(
           "SELECT r.device_model, COUNT(*), AVG(r.initial_fps), AVG(r.final_fps), MIN(r.quality_setting), "
           "MAX(r.quality_setting), MAX(q.quality) FROM performance_reports r LEFT JOIN quality_settings q "
           "ON q.game_id = r.game_id AND q.device_model = r.device_model WHERE r.game_id = $1 "
           "GROUP BY r.device_model ORDER BY COUNT(*) DESC, r.device_model LIMIT 50",
           {gameId})) {
    // Minimum and maximum are the qualities the devices reported, while qualitySetting is the
    // configured one, null when none is set for the model.
    models.push_back({{"deviceModel", row[0].value_or("")},
                      {"reports", Int(row[1])},
                      {"initialFps", Round2(Real(row[2]))},
                      {"finalFps", Round2(Real(row[3]))},
                      {"minQuality", Int(row[4])},
                      {"maxQuality", Int(row[5])},
                      {"qualitySetting", row[6] ? json(Int(row[6])) : json(nullptr)}});
  }
  // Counted separately because the list stops at 50 models and its sum could fall short of the
  // total.
  const int64_t reports =
      Int(db.Query("SELECT COUNT(*) FROM performance_reports WHERE game_id = $1", {gameId}).at(0).at(0));
  return {{"reports", reports}, {"models", models}};
}

// Amounts are summed per currency and never converted, so they can't be added up across the list.
json DashboardStats::Payments(Database& db, int64_t gameId) {
  // Prices are stored as the decimal texts the payment report was checked to carry (or null).
  const std::string amount = "CAST(price AS DOUBLE PRECISION)";
  // SUM over no rows is null, so COALESCE turns it into 0 for a game without payments.
  const auto totals = db.Query(
      "SELECT COUNT(*), COUNT(DISTINCT player_id), COALESCE(SUM(is_subscription), 0), "
      "COALESCE(SUM(user_initiated), 0) FROM payments WHERE game_id = $1",
      {gameId});
  json currencies = json::array();
  // A null currency and an empty one share the entry "". A payment without a price still counts as
  // a payment, but SUM skips it, so a currency with no prices at all shows the amount 0.
  for (const auto& row : db.Query("SELECT COALESCE(currency, ''), COUNT(*), SUM(" + amount +
                                      ") FROM payments WHERE game_id = $1 GROUP BY COALESCE(currency, '') "
                                      "ORDER BY COUNT(*) DESC, COALESCE(currency, '') LIMIT 50",
                                  {gameId})) {
    currencies.push_back(
        {{"currency", row[0].value_or("")}, {"payments", Int(row[1])}, {"amount", Round2(Real(row[2]))}});
  }
  return {{"count", Int(totals.at(0).at(0))},
          {"payers", Int(totals.at(0).at(1))},
          {"subscriptions", Int(totals.at(0).at(2))},
          {"userInitiated", Int(totals.at(0).at(3))},
          {"currencies", currencies}};
}

// Splits players into those with an attribution record, grouped by source and by campaign, and
// those without one.
json DashboardStats::Attribution(Database& db, int64_t gameId) {
  json sources = json::array();
  // A record whose source is null is listed under "", which differs from the unattributed players
  // counted below: those have no record at all.
  for (const auto& row :
       db.Query("SELECT COALESCE(a.ref_source, ''), COUNT(*) FROM attributions a JOIN players p ON p.id = "
                "a.player_id "
                "WHERE p.game_id = $1 GROUP BY COALESCE(a.ref_source, '') ORDER BY COUNT(*) DESC, "
                "COALESCE(a.ref_source, '') LIMIT 50",
                {gameId})) {
    sources.push_back({{"source", row[0].value_or("")}, {"players", Int(row[1])}});
  }
  json campaigns = json::array();
  // Records without a campaign are left out here, so these counts can add up to less than those of
  // the sources. The same campaign name under two sources gives two entries.
  for (const auto& row : db.Query(
           "SELECT COALESCE(a.ref_source, ''), COALESCE(a.ref_campaign, ''), COUNT(*) FROM attributions a "
           "JOIN players p ON p.id = a.player_id WHERE p.game_id = $1 AND a.ref_campaign IS NOT NULL "
           "GROUP BY COALESCE(a.ref_source, ''), COALESCE(a.ref_campaign, '') "
           "ORDER BY COUNT(*) DESC, COALESCE(a.ref_source, ''), COALESCE(a.ref_campaign, '') LIMIT 50",
           {gameId})) {
    campaigns.push_back(
        {{"source", row[0].value_or("")}, {"campaign", row[1].value_or("")}, {"players", Int(row[2])}});
  }
  // NOT EXISTS counts each player at most once and needs no join that could multiply rows.
  const int64_t unattributed =
      Int(db.Query("SELECT COUNT(*) FROM players p WHERE p.game_id = $1 AND NOT EXISTS "
                   "(SELECT 1 FROM attributions a WHERE a.player_id = p.id)",
                   {gameId})
              .at(0)
              .at(0));
  return {{"sources", sources}, {"campaigns", campaigns}, {"unattributed", unattributed}};
}

// Merges two queries in a map keyed by test and group, then folds the sorted map into one entry
// per test.
json DashboardStats::AbGroups(Database& db, int64_t gameId) {
  // The configured groups with their weights, and the players assigned to each (also to groups no longer
  // configured, which players keep).
  std::map<std::pair<int64_t, int64_t>, json> groups;
  // Holds only the tests found with configured groups; a test known just from its assignments is
  // missing here and is reported as inactive.
  std::map<int64_t, bool> active;
  for (const auto& row :
       db.Query("SELECT t.test_id, t.active, g.group_id, g.weight FROM ab_tests t JOIN ab_groups g "
                "ON g.game_id = t.game_id AND g.test_id = t.test_id WHERE t.game_id = $1",
                {gameId})) {
    active[Int(row[0])] = Int(row[1]) == 1;
    // Starts at 0 players, which stays when the second query has no assignments for the group.
    groups[{Int(row[0]), Int(row[2])}] = {{"group", Int(row[2])}, {"weight", Int(row[3])}, {"players", 0}};
  }
  for (const auto& row :
       db.Query("SELECT a.test_id, a.group_id, COUNT(*) FROM ab_assignments a JOIN players p ON "
                "p.id = a.player_id WHERE p.game_id = $1 GROUP BY a.test_id, a.group_id",
                {gameId})) {
    auto& group = groups[{Int(row[0]), Int(row[1])}];
    // Indexing a key that the first query did not set creates a JSON null, which marks a group
    // that is no longer configured. It gets a null weight, to tell it from a configured weight of
    // 0.
    if (group.is_null()) group = {{"group", Int(row[1])}, {"weight", nullptr}};
    group["players"] = Int(row[2]);
  }
  json tests = json::array();
  for (auto& [key, group] : groups) {
    // The map sorts by test first, so the groups of one test are neighbours and comparing with the
    // last entry is enough: keys (1,0), (1,1), (2,0) give test 1 with two groups and test 2 with
    // one. The check for empty must come first, as back() needs an element.
    if (tests.empty() || tests.back()["testId"] != key.first) {
      const auto known = active.find(key.first);
      tests.push_back({{"testId", key.first},
                       {"active", known != active.end() && known->second},
                       {"groups", json::array()}});
    }
    tests.back()["groups"].push_back(std::move(group));
  }
  return tests;
}

// Brings five kinds of rows into one shape of kind, player, text and time, and keeps the newest
// kRecent of them. A progress detail reads like "L001 won x3, 100 s"; a status other than 1 shows
// as lost.
json DashboardStats::Recent(Database& db, int64_t gameId) {
  json out = json::array();
  // Joining text with a null gives null in SQL, hence the COALESCE around price and currency: a
  // payment without either still shows "? ". Rows with equal times are ordered by kind and then by
  // the higher id, which keeps the list steadier between calls.
  for (const auto& row : db.Query(
           "SELECT kind, player_id, detail, received_at FROM ("
           "SELECT 'progress' AS kind, s.id AS id, s.player_id AS player_id, s.step_name || ' ' || CASE WHEN "
           "s.status = 1 THEN 'won' ELSE 'lost' END || ' x' || CAST(s.step_count AS TEXT) || ', ' || "
           "CAST(s.step_duration AS TEXT) || ' s' AS detail, s.received_at AS received_at FROM "
           "progress_steps s "
           "JOIN players p ON p.id = s.player_id WHERE p.game_id = $1 "
           "UNION ALL SELECT 'session', s.id, s.player_id, CAST(s.duration AS TEXT) || ' s', s.received_at "
           "FROM sessions s JOIN players p ON p.id = s.player_id WHERE p.game_id = $1 "
           "UNION ALL SELECT 'session', l.id, l.player_id, CAST(l.duration AS TEXT) || ' s', l.received_at "
           "FROM legacy_sessions l JOIN players p ON p.id = l.player_id WHERE p.game_id = $1 "
           "UNION ALL SELECT 'payment', id, player_id, COALESCE(price, '?') || ' ' || COALESCE(currency, "
           "''), "
           "received_at FROM payments WHERE game_id = $1 "
           "UNION ALL SELECT 'performance', id, NULL, device_model || ': ' || CAST(initial_fps AS TEXT) || ' "
           "→ ' || "
           "CAST(final_fps AS TEXT) || ' fps', received_at FROM performance_reports WHERE game_id = $1"
           ") reports ORDER BY received_at DESC, kind, id DESC LIMIT $2",
           {gameId, kRecent})) {
    // Performance reports select NULL as their player, so playerId is null for them rather than 0,
    // which would look like an id.
    out.push_back({{"kind", row[0].value_or("")},
                   {"playerId", row[1] ? json(Int(row[1])) : json(nullptr)},
                   {"detail", TextOrNull(row[2])},
                   {"receivedAt", Int(row[3])}});
  }
  return out;
}

}  // namespace Server
