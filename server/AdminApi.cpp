/*
 * Serves the admin routes over JSON. Handle checks that the API is on, then the bearer token, then
 * matches method and path segments to one handler. Handlers with a body check it before touching
 * storage. Changes and the records of one game or player go through Run to the batch writer, while
 * the game list and the statistics go through Read, which uses a separate connection under its own
 * mutex. Changes to an existing game answer with its record, read back in the same job. Errors are
 * objects with an error member.
 */
#include "server/AdminApi.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "server/Clock.h"
#include "server/Crypto.h"
#include "server/DashboardStats.h"
#include "server/DbError.h"
#include "server/JsonText.h"
#include "server/RequestFields.h"
#include "server/TrackerApi.h"

namespace Server {

using nlohmann::json;

namespace {

// Limits for request bodies: 262144 bytes, and the nesting depth handed to the JSON parser.
constexpr size_t kMaxBody = 256 * 1024;
constexpr int kMaxDepth = 16;

Reply Answer(int status, json body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

Reply Failure(int status, const std::string& message) {
  return Answer(status, {{"error", message}});
}

// The work fills the reply by reference, so this relies on the writer returning after the work has
// finished. When the writer reports failure, whatever reply the work had set is dropped and 503
// goes out instead, so a change that wasn't stored isn't answered as done.
Reply Run(BatchWriter& writer, const std::function<Reply(Database&)>& work) {
  Reply reply;
  if (!writer.Run([&](Database& db) { reply = work(db); }))
    return Failure(503, "storage unavailable, try again");
  return reply;
}

// The size is tested before parsing, so an oversized body costs no parse. Too long, unparsable and
// not an object all give nullopt, which the callers turn into one and the same 400.
std::optional<json> ParseObject(const std::string& body) {
  if (body.size() > kMaxBody) return std::nullopt;
  auto value = JsonText::Parse(body, kMaxDepth);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

// Columns arrive as optional text and NULL reads as 0. A caller that must tell NULL from a stored
// 0 has to test the optional itself.
int64_t ToInt(const std::optional<std::string>& text) {
  int64_t value = 0;
  if (text) RequestFields::ParseInteger(*text, value);
  return value;
}

// The type test comes first because get throws on anything but a string. The length counts bytes,
// so 256 passes and 257 doesn't, and text with an embedded NUL is refused.
bool ValidSecret(const json& value) {
  return value.is_string() && !value.get<std::string>().empty() && value.get<std::string>().size() <= 256 &&
         value.get<std::string>().find('\0') == std::string::npos;
}

// By default dump throws on invalid UTF-8; the replace handler puts U+FFFD in its place, so such
// text can still be stored. The -1 keeps the output on one line.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Parses without exceptions: SQL NULL and text that isn't JSON both come back as JSON null, so one
// unreadable column doesn't fail the whole answer.
json ParseStored(const std::optional<std::string>& text) {
  auto value = json::parse(text.value_or("null"), nullptr, false);
  return value.is_discarded() ? json(nullptr) : value;
}

// Splits "/admin/games/42/players/7" into its segments after "/admin".
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = std::string("/admin/").size();
  // The test is <= so that a trailing slash yields an empty last segment: "/admin/games/" gives
  // "games" and "", two parts, and so doesn't match the one-part routes.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The client reads the game-settings record member by member into typed fields; a member of another type
// would break its start for good, so the admin API refuses it.
std::string GameSettingsError(const json& settings) {
  // An 's' member takes a string or null, 'n' a number, fractions included, and 'b' true or false.
  // A new setting has to be listed here before a request can set it, as names not found are
  // refused.
  static const std::vector<std::pair<std::string, char>> kinds = {{"adjustFirstOpenEvent", 's'},
                                                                  {"adjustFirstLevelCompletedEvent", 's'},
                                                                  {"adjustInterstitialAttemptEvent", 's'},
                                                                  {"adjustInterstitialShowEvent", 's'},
                                                                  {"adjustRewardedShowEvent", 's'},
                                                                  {"adjustPaymentInitEvent", 's'},
                                                                  {"adjustGiftEvent", 's'},
                                                                  {"minClientVersion", 'n'},
                                                                  {"appStoreId", 's'},
                                                                  {"trackProgress", 'b'},
                                                                  {"pushEnabled", 'b'},
                                                                  {"liveTuneEnabled", 'b'},
                                                                  {"subscriptionEnabled", 'b'},
                                                                  {"leaderboardEnabled", 'b'},
                                                                  {"legacyMarketingEnabled", 'b'}};
  // Stops at the first member that is unknown or of the wrong type, so the message names one
  // member even when several are wrong.
  for (const auto& [key, value] : settings.items()) {
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == key; });
    if (kind == kinds.end()) return "gameSettings has no member " + key;
    const bool ok = kind->second == 's'   ? value.is_string() || value.is_null()
                    : kind->second == 'n' ? value.is_number()
                                          : value.is_boolean();
    if (!ok) {
      return "gameSettings." + key + " must be " +
             (kind->second == 's'   ? "a string or null"
              : kind->second == 'n' ? "a number"
                                    : "true or false");
    }
  }
  // Empty text means that each member passed; callers test for it with empty().
  return "";
}

// Ids in paths start at 1. With 0 or a negative number the route doesn't match, so the request
// ends in 404, not 400.
bool ParseId(const std::string& text, int64_t& id) {
  return RequestFields::ParseInteger(text, id) && id > 0;
}

}  // namespace

// The order of the checks decides what a caller learns: without the token each path answers 401,
// whether it exists or not. Routes need an exact number of segments, and a known path with a
// method it doesn't serve ends in the same 404 as an unknown path.
Reply AdminApi::Handle(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& authorization) {
  if (!Enabled()) return Failure(403, "the admin API is off: start the service with an admin token");
  const std::string prefix = "Bearer ";
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test. Both tokens are hashed so that the constant-time comparison gets two digests of
  // equal length, however long the given token is.
  if (authorization.rfind(prefix, 0) != 0 ||
      !Crypto::ConstantTimeEqual(Crypto::Sha256Hex(authorization.substr(prefix.size())),
                                 Crypto::Sha256Hex(token_))) {
    Reply reply = Failure(401, "missing or wrong admin token");
    return reply;
  }
  if (path.rfind("/admin/", 0) != 0) return Failure(404, "not found");
  const auto parts = Segments(path);
  int64_t gameId = 0;
  int64_t otherId = 0;
  if (parts.size() == 1 && parts[0] == "games" && method == "POST") return CreateGame(body);
  if (parts.size() == 1 && parts[0] == "games" && method == "GET") return ListGames();
  // The game id is parsed once for the routes beneath a game. "/admin/games/42/players/7" has four
  // parts and reaches GetPlayer with gameId 42 and otherId 7.
  if (parts.size() >= 2 && parts[0] == "games" && ParseId(parts[1], gameId)) {
    if (parts.size() == 2 && method == "GET") return GetGame(gameId);
    if (parts.size() == 2 && method == "PUT") return UpdateGame(gameId, body);
    if (parts.size() == 3 && parts[2] == "quality" && method == "PUT") return SetQuality(gameId, body);
    if (parts.size() == 3 && parts[2] == "stats" && method == "GET") return GetStats(gameId);
    if (parts.size() == 4 && parts[2] == "abtests" && ParseId(parts[3], otherId) && method == "PUT") {
      return SetAbTest(gameId, otherId, body);
    }
    if (parts.size() == 4 && parts[2] == "players" && ParseId(parts[3], otherId) && method == "GET") {
      return GetPlayer(gameId, otherId);
    }
  }
  return Failure(404, "not found");
}

// Checks the request and hashes the secret before the writer is called, so a bad request costs no
// storage work and the job holds a single insert.
Reply AdminApi::CreateGame(const std::string& body) {
  const auto request = ParseObject(body);
  if (!request) return Failure(400, "the body must be a JSON object");
  const auto id = request->find("gameId");
  const auto secret = request->find("secretKey");
  // The type test refuses 5.5 and "5" before get is called. Integers from 2^63 up to 2^64-1 turn
  // negative in the conversion and so fail the lower bound.
  if (id == request->end() || !id->is_number_integer() || id->get<int64_t>() < 1 ||
      id->get<int64_t>() > INT32_MAX) {
    return Failure(400, "gameId must be an integer from 1 to 2147483647");
  }
  if (secret == request->end() || !ValidSecret(*secret))
    return Failure(400, "secretKey must be a non-empty string");
  // Given members are laid over the defaults, so a request that sets one of them still stores the
  // rest, and one without gameSettings stores the defaults as they are.
  json gameSettings = json::parse(TrackerApi::DefaultGameSettings());
  json settings = json::object();
  if (request->contains("gameSettings")) {
    if (!(*request)["gameSettings"].is_object()) return Failure(400, "gameSettings must be an object");
    if (auto error = GameSettingsError((*request)["gameSettings"]); !error.empty())
      return Failure(400, error);
    for (const auto& [key, value] : (*request)["gameSettings"].items()) gameSettings[key] = value;
  }
  if (request->contains("settings")) {
    if (!(*request)["settings"].is_object()) return Failure(400, "settings must be an object");
    settings = (*request)["settings"];
  }
  const int64_t gameId = id->get<int64_t>();
  // A fresh salt makes equal secrets of two games hash differently. The salt and the hash are
  // stored, not the secret, so it can't be read back later.
  const std::string salt = Crypto::RandomHex(16);
  const std::string hash = Crypto::SecretHash(salt, secret->get<std::string>());
  return Run(writer_, [&](Database& db) {
    // For an id already taken, DO NOTHING leaves the stored game as it is and RETURNING yields no
    // row, which is how a duplicate shows. One statement both decides and inserts, so no other
    // insert can slip in between.
    const auto rows = db.Query(
        "INSERT INTO games (game_id, secret_salt, secret_hash, game_settings, remote_settings, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (game_id) DO NOTHING RETURNING game_id",
        {gameId, salt, hash, Dump(gameSettings), Dump(settings), Clock::NowMs()});
    if (rows.empty()) return Failure(409, "game " + std::to_string(gameId) + " exists");
    return Answer(201, {{"gameId", gameId}, {"gameSettings", gameSettings}, {"settings", settings}});
  });
}

// Each member is optional: secretKey and settings replace what is stored, gameSettings is merged.
// An empty object changes nothing and answers with the present record.
Reply AdminApi::UpdateGame(int64_t gameId, const std::string& body) {
  const auto request = ParseObject(body);
  if (!request) return Failure(400, "the body must be a JSON object");
  // Unknown names are refused so that a misspelt one gets a 400, not a 200 for an update that
  // changed nothing.
  for (const auto& [key, value] : request->items()) {
    if (key != "secretKey" && key != "gameSettings" && key != "settings")
      return Failure(400, "unknown member " + key);
  }
  if (request->contains("secretKey") && !ValidSecret((*request)["secretKey"])) {
    return Failure(400, "secretKey must be a non-empty string");
  }
  if (request->contains("gameSettings") && !(*request)["gameSettings"].is_object()) {
    return Failure(400, "gameSettings must be an object");
  }
  if (request->contains("gameSettings")) {
    if (auto error = GameSettingsError((*request)["gameSettings"]); !error.empty())
      return Failure(400, error);
  }
  if (request->contains("settings") && !(*request)["settings"].is_object()) {
    return Failure(400, "settings must be an object");
  }
  const std::string salt = Crypto::RandomHex(16);
  return Run(writer_, [&](Database& db) {
    // One read tells whether the game exists and gives the settings to merge into. Without this
    // check an UPDATE for an unknown game would match no row and raise no error.
    const auto rows = db.Query("SELECT game_settings FROM games WHERE game_id = $1", {gameId});
    if (rows.empty()) return Failure(404, "no game " + std::to_string(gameId));
    // Salt and hash are written by one statement, because a hash can be checked only with the salt
    // it was made with.
    if (request->contains("secretKey")) {
      db.Query("UPDATE games SET secret_salt = $1, secret_hash = $2 WHERE game_id = $3",
               {salt, Crypto::SecretHash(salt, (*request)["secretKey"].get<std::string>()), gameId});
    }
    if (request->contains("gameSettings")) {
      // Members given replace the stored ones; the others stay.
      json merged = ParseStored(rows[0][0]);
      // Indexing by key throws on a stored array, string or number, so anything but an object is
      // started afresh.
      if (!merged.is_object()) merged = json::object();
      // A null given for a text member is stored as null; it doesn't remove the member.
      for (const auto& [key, value] : (*request)["gameSettings"].items()) merged[key] = value;
      db.Query("UPDATE games SET game_settings = $1 WHERE game_id = $2", {Dump(merged), gameId});
    }
    // Replaced whole, unlike gameSettings: with {"a":1,"b":2} stored, sending {"b":3} leaves
    // {"b":3}.
    if (request->contains("settings")) {
      db.Query("UPDATE games SET remote_settings = $1 WHERE game_id = $2",
               {Dump((*request)["settings"]), gameId});
    }
    return GetGameRows(db, gameId);
  });
}

Reply AdminApi::GetGame(int64_t gameId) {
  return Run(writer_, [&](Database& db) { return GetGameRows(db, gameId); });
}

// Runs work inside a transaction on the one reader connection. The lock is held from BEGIN to the
// end, since two threads on one connection would otherwise have their queries land in each other's
// transaction.
Reply AdminApi::Read(const std::function<Reply(Database&)>& work) {
  std::lock_guard lock(readerMutex_);
  Database& db = *reader_;
  try {
    // One snapshot, so the figures of one answer agree with each other.
    db.Execute(db.GetDialect() == Database::Dialect::Postgres
                   ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"
                   : "BEGIN");
    // An error reply such as a 404 is an ordinary result and still commits; a DbError, even from
    // the COMMIT, is what leads to the 503.
    Reply reply = work(db);
    db.Execute("COMMIT");
    return reply;
  } catch (const DbError&) {
    // The failure may be the connection's own, so the ROLLBACK can throw as well; that is
    // swallowed and the caller still gets the 503. When it succeeds, the connection is free for
    // the next BEGIN.
    try {
      db.Execute("ROLLBACK");
    } catch (...) {
    }
    return Failure(503, "storage unavailable, try again");
  }
}

Reply AdminApi::ListGames() {
  return Read([&](Database& db) { return Answer(200, {{"games", DashboardStats::Games(db)}}); });
}

Reply AdminApi::GetStats(int64_t gameId) {
  return Read([&](Database& db) {
    // The time is taken here, after the reader lock is held, so waiting for the lock doesn't make
    // it stale. A null result stands for an unknown game.
    auto stats = DashboardStats::Read(db, gameId, Clock::NowMs());
    if (stats.is_null()) return Failure(404, "no game " + std::to_string(gameId));
    return Answer(200, std::move(stats));
  });
}

// Builds the game record shared by GetGame and the handlers that change an existing game. It takes
// the caller's connection because it is called from within a writer job, and so it also sees the
// changes that job has just made.
Reply AdminApi::GetGameRows(Database& db, int64_t gameId) {
  const auto rows = db.Query("SELECT game_settings, remote_settings FROM games WHERE game_id = $1", {gameId});
  if (rows.empty()) return Failure(404, "no game " + std::to_string(gameId));
  json quality = json::object();
  for (const auto& row :
       db.Query("SELECT device_model, quality FROM quality_settings WHERE game_id = $1 ORDER BY device_model",
                {gameId})) {
    quality[row[0].value_or("")] = ToInt(row[1]);
  }
  json tests = json::array();
  for (const auto& test :
       db.Query("SELECT test_id, active FROM ab_tests WHERE game_id = $1 ORDER BY test_id", {gameId})) {
    // Groups are queried test by test, so a game with 5 tests takes 8 queries: one each for the
    // game, the qualities and the tests, then 5 for groups. A test without groups gets an empty
    // list.
    json groups = json::array();
    for (const auto& group : db.Query("SELECT group_id, weight, settings FROM ab_groups WHERE game_id = $1 "
                                      "AND test_id = $2 ORDER BY group_id",
                                      {gameId, ToInt(test[0])})) {
      groups.push_back(
          {{"group", ToInt(group[0])}, {"weight", ToInt(group[1])}, {"settings", ParseStored(group[2])}});
    }
    tests.push_back({{"testId", ToInt(test[0])}, {"active", ToInt(test[1]) == 1}, {"groups", groups}});
  }
  return Answer(200, {{"gameId", gameId},
                      {"gameSettings", ParseStored(rows[0][0])},
                      {"settings", ParseStored(rows[0][1])},
                      {"quality", quality},
                      {"abTests", tests}});
}

// Sets the quality of one device model, or removes it on null. Removing a model that has none
// still answers 200, since the DELETE then simply matches no row.
Reply AdminApi::SetQuality(int64_t gameId, const std::string& body) {
  const auto request = ParseObject(body);
  if (!request) return Failure(400, "the body must be a JSON object");
  const auto model = request->find("deviceModel");
  const auto quality = request->find("qualitySetting");
  if (model == request->end() || !model->is_string() || model->get<std::string>().size() > 128) {
    return Failure(400, "deviceModel must be a string");
  }
  // The member has to be present even for a removal: leaving it out is an error, so a forgotten
  // field can't delete a setting.
  if (quality == request->end() ||
      !(quality->is_null() ||
        (quality->is_number_integer() && quality->get<int64_t>() >= 1 && quality->get<int64_t>() <= 10))) {
    return Failure(400, "qualitySetting must be an integer from 1 to 10, or null to remove it");
  }
  const std::string deviceModel = model->get<std::string>();
  const bool remove = quality->is_null();
  // The 0 just fills the variable on removal; that branch doesn't write it.
  const int64_t value = remove ? 0 : quality->get<int64_t>();
  return Run(writer_, [&](Database& db) {
    if (db.Query("SELECT 1 FROM games WHERE game_id = $1", {gameId}).empty()) {
      return Failure(404, "no game " + std::to_string(gameId));
    }
    if (remove) {
      db.Query("DELETE FROM quality_settings WHERE game_id = $1 AND device_model = $2",
               {gameId, deviceModel});
    } else {
      // A second request for the same model overwrites the first: 3 and then 7 leaves one row
      // holding 7.
      db.Query(
          "INSERT INTO quality_settings (game_id, device_model, quality) VALUES ($1, $2, $3) "
          "ON CONFLICT (game_id, device_model) DO UPDATE SET quality = excluded.quality",
          {gameId, deviceModel, value});
    }
    return GetGameRows(db, gameId);
  });
}

// Replaces a test's definition: the flag is inserted or updated, the old groups are deleted and
// the given ones inserted. Rows in ab_assignments aren't touched, so players keep the group
// recorded for them there.
Reply AdminApi::SetAbTest(int64_t gameId, int64_t testId, const std::string& body) {
  const auto request = ParseObject(body);
  if (!request) return Failure(400, "the body must be a JSON object");
  const auto active = request->find("active");
  const auto groups = request->find("groups");
  if (active == request->end() || !active->is_boolean()) return Failure(400, "active must be true or false");
  if (groups == request->end() || !groups->is_array() || groups->empty() || groups->size() > 100) {
    return Failure(400, "groups must be a list of 1 to 100 groups");
  }
  // The whole list is checked before the job starts, so a bad last group can't leave earlier ones
  // written. A weight of 0 is allowed, and AbAssigner::Pick passes over such a group. The limits
  // keep the sum of weights at 100 * 1000000 = 100000000 or less.
  for (const auto& group : *groups) {
    const bool ok = group.is_object() && group.contains("group") && group["group"].is_number_integer() &&
                    group["group"].get<int64_t>() >= 0 && group["group"].get<int64_t>() <= INT32_MAX &&
                    group.contains("weight") && group["weight"].is_number_integer() &&
                    group["weight"].get<int64_t>() >= 0 && group["weight"].get<int64_t>() <= 1000000 &&
                    (!group.contains("settings") || group["settings"].is_object());
    if (!ok)
      return Failure(400, "each group needs group (integer), weight (0 to 1000000) and optional settings");
  }
  return Run(writer_, [&](Database& db) {
    if (db.Query("SELECT 1 FROM games WHERE game_id = $1", {gameId}).empty()) {
      return Failure(404, "no game " + std::to_string(gameId));
    }
    // The flag is stored as 1 or 0, and GetGameRows gets the boolean back by comparing with 1.
    db.Query(
        "INSERT INTO ab_tests (game_id, test_id, active) VALUES ($1, $2, $3) "
        "ON CONFLICT (game_id, test_id) DO UPDATE SET active = excluded.active",
        {gameId, testId, int64_t{active->get<bool>()}});
    // Needed for groups missing from the request: the inserts below add or overwrite rows but
    // don't remove one.
    db.Query("DELETE FROM ab_groups WHERE game_id = $1 AND test_id = $2", {gameId, testId});
    for (const auto& group : *groups) {
      // With the old rows gone, a conflict here means that the request names a group twice. The
      // later entry wins: group 1 with weight 10 and then 20 is stored with 20.
      db.Query(
          "INSERT INTO ab_groups (game_id, test_id, group_id, weight, settings) VALUES ($1, $2, $3, $4, $5) "
          "ON CONFLICT (game_id, test_id, group_id) DO UPDATE SET weight = excluded.weight, "
          "settings = excluded.settings",
          {gameId, testId, group["group"].get<int64_t>(), group["weight"].get<int64_t>(),
           Dump(group.value("settings", json::object()))});
    }
    return GetGameRows(db, gameId);
  });
}

// Gathers a player's stored records into one answer. The device, abTest, advertiserId and
// attribution members appear when a row exists for them, while the lists are always there, empty
// when there is nothing to show.
Reply AdminApi::GetPlayer(int64_t gameId, int64_t playerId) {
  return Run(writer_, [&](Database& db) {
    // Both ids must match, so a player of another game gives 404. The queries that follow go by
    // player id alone and rely on this check.
    const auto player = db.Query("SELECT device_id, created_at FROM players WHERE id = $1 AND game_id = $2",
                                 {playerId, gameId});
    if (player.empty())
      return Failure(404, "no player " + std::to_string(playerId) + " in game " + std::to_string(gameId));
    json out = {{"playerId", playerId},
                {"gameId", gameId},
                {"deviceId", player[0][0].value_or("")},
                {"createdAt", ToInt(player[0][1])}};
    const auto device = db.Query(
        "SELECT platform, environment, user_age, lang, device_model, device_os, client_version, updated_at "
        "FROM devices WHERE player_id = $1",
        {playerId});
    if (!device.empty()) {
      const auto& d = device[0];
      out["device"] = {{"platform", ToInt(d[0])},
                       {"environment", ToInt(d[1])},
                       {"userAge", ToInt(d[2])},
                       {"lang", d[3].value_or("")},
                       {"deviceModel", d[4].value_or("")},
                       {"deviceOs", d[5].value_or("")},
                       {"clientVersion", d[6].value_or("")},
                       {"updatedAt", ToInt(d[7])}};
    }
    const auto ab = db.Query("SELECT test_id, group_id FROM ab_assignments WHERE player_id = $1", {playerId});
    if (!ab.empty()) out["abTest"] = {{"abTestId", ToInt(ab[0][0])}, {"abTestGroup", ToInt(ab[0][1])}};
    const auto advertiser =
        db.Query("SELECT advertiser_id FROM advertiser_ids WHERE player_id = $1", {playerId});
    if (!advertiser.empty()) out["advertiserId"] = advertiser[0][0].value_or("");
    // Tells whether a token is stored without putting the token itself in the answer.
    out["pushTokenStored"] = !db.Query("SELECT 1 FROM push_tokens WHERE player_id = $1", {playerId}).empty();
    json sessions = json::array();
    for (const auto& s : db.Query("SELECT id, entry_key, duration, impressions, confirmed FROM sessions "
                                  "WHERE player_id = $1 ORDER BY id",
                                  {playerId})) {
      json impressions = json::array();
      // Impressions hang on the session's row id, which is used for this lookup but isn't part of
      // the answer; entry_key is what identifies the session there.
      for (const auto& i :
           db.Query("SELECT ad_group_type, ad_network, ad_unit_format, watch_count, revenue FROM impressions "
                    "WHERE session_id = $1 ORDER BY id",
                    {ToInt(s[0])})) {
        // NULL text columns stay null, so they can be told from empty text. Revenue arrives as
        // text and is turned into a double, with NULL counting as 0.
        impressions.push_back({{"g", i[0] ? json(*i[0]) : json(nullptr)},
                               {"n", i[1] ? json(*i[1]) : json(nullptr)},
                               {"f", i[2] ? json(*i[2]) : json(nullptr)},
                               {"c", ToInt(i[3])},
                               {"r", std::stod(i[4].value_or("0"))}});
      }
      sessions.push_back({{"key", s[1].value_or("")},
                          {"duration", ToInt(s[2])},
                          {"impressions", impressions},
                          {"confirmed", ToInt(s[4]) == 1}});
    }
    out["sessions"] = sessions;
    json legacy = json::array();
    // These come from a table of their own and hold plain watch counts and revenue estimates, so
    // there is no impression list to look up.
    for (const auto& s : db.Query(
             "SELECT duration, rewarded_watched, interstitial_watched, banner_watched, est_banner_revenue, "
             "est_interstitial_revenue, est_rewarded_revenue FROM legacy_sessions WHERE player_id = $1 ORDER "
             "BY id",
             {playerId})) {
      legacy.push_back({{"duration", ToInt(s[0])},
                        {"rewardedWatched", ToInt(s[1])},
                        {"interstitialWatched", ToInt(s[2])},
                        {"bannerWatched", ToInt(s[3])},
                        {"estBannerRevenue", ToInt(s[4])},
                        {"estInterstitialRevenue", ToInt(s[5])},
                        {"estRewardedRevenue", ToInt(s[6])}});
    }
    out["legacySessions"] = legacy;
    json progress = json::array();
    for (const auto& p : db.Query("SELECT step_name, step_count, step_duration, status FROM progress_steps "
                                  "WHERE player_id = $1 ORDER BY id",
                                  {playerId})) {
      progress.push_back({{"stepName", p[0].value_or("")},
                          {"stepCount", ToInt(p[1])},
                          {"stepDuration", ToInt(p[2])},
                          {"status", ToInt(p[3])}});
    }
    out["progress"] = progress;
    json payments = json::array();
    for (const auto& p : db.Query("SELECT id, is_subscription, price, currency, user_initiated FROM payments "
                                  "WHERE player_id = $1 ORDER BY id",
                                  {playerId})) {
      // The price is passed on as the stored text, not as a number, so its digits aren't changed
      // by a trip through floating point.
      payments.push_back({{"paymentId", ToInt(p[0])},
                          {"isSubscription", ToInt(p[1]) == 1},
                          {"price", p[2] ? json(*p[2]) : json(nullptr)},
                          {"currency", p[3] ? json(*p[3]) : json(nullptr)},
                          {"userInitiated", ToInt(p[4]) == 1}});
    }
    out["payments"] = payments;
    const auto attribution = db.Query(
        "SELECT conversion_data, ref_source, ref_campaign, ref_ad_group, ref_creative FROM attributions "
        "WHERE player_id = $1",
        {playerId});
    if (!attribution.empty()) {
      const auto& a = attribution[0];
      // Keeps NULL as null, where value_or("") would make a missing value look like an empty one.
      const auto text = [](const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); };
      // The stored JSON text is parsed, so it goes out as a nested value and not as an escaped
      // string.
      out["attribution"] = {{"conversionData", ParseStored(a[0])},
                            {"refSource", text(a[1])},
                            {"refCampaign", text(a[2])},
                            {"refAdGroup", text(a[3])},
                            {"refCreative", text(a[4])}};
    }
    return Answer(200, out);
  });
}

}  // namespace Server
