/*
 * Decodes form posts from game clients, checks them, stores them and answers with a Reply. Handle
 * picks a handler by endpoint; the handler reads its fields through Common and RequestFields,
 * validates any nested JSON, and passes a lambda to RunWork, which runs it in a BatchWriter
 * transaction. Checks that need only the request come before the transaction, so malformed input
 * does not reach the writer. Inside it the game key is tested first, then, where the form has a
 * playerId field, that the player belongs to the game, and only then are rows written. Where the
 * data carries a unique key, ON CONFLICT clauses absorb resends.
 */
#include "server/TrackerApi.h"

#include <climits>
#include <functional>
#include <optional>

#include "server/AbAssigner.h"
#include "server/Clock.h"
#include "server/Crypto.h"
#include "server/DbError.h"
#include "server/JsonText.h"
#include "server/RequestFields.h"

namespace Server {

using nlohmann::json;

namespace {

// Each handler passes one of these modes with its replies. It has to be the mode JudgedBy gives
// for the endpoint, because Handle uses JudgedBy for errors found before the handler runs.
constexpr auto kEnvelope = Reply::Judged::ByEnvelope;
constexpr auto kStatus = Reply::Judged::ByStatus;

constexpr size_t kShortText = 128;
constexpr size_t kSecretLength = 256;
constexpr size_t kJsonFieldLength = 256 * 1024;
constexpr size_t kMaxEntries = 1000;
constexpr int kMaxJsonDepth = 8;
// 9007199254740991, the end of the range in which a double holds each integer exactly, so a JSON
// client that reads numbers as doubles keeps the player id intact.
constexpr int64_t kMaxPlayerId = (int64_t{1} << 53) - 1;

struct GameRow {
  std::string gameSettings;
  std::string remoteSettings;
};

// An unknown game and a wrong key give the same answer, and take the same time, so the answer does not
// reveal which games exist. `rows` come from games: secret_salt and secret_hash first.
bool KeyMatches(const std::vector<SqlRow>& rows, const std::string& secret) {
  const std::string salt = rows.empty() ? std::string(32, '0') : rows[0][0].value_or("");
  const std::string expected = rows.empty() ? std::string(64, '0') : rows[0][1].value_or("");
  // The hash is computed before `rows` is tested. Moving the call behind the emptiness test in one
  // `&&` would skip it for an unknown game and make that answer faster.
  const bool match = Crypto::ConstantTimeEqual(Crypto::SecretHash(salt, secret), expected);
  return !rows.empty() && match;
}

// Positions tie this to its query: KeyMatches reads columns 0 and 1, and the settings follow at 2
// and 3. Null settings come back as the text of an empty JSON object.
std::optional<GameRow> Authenticate(Database& db, int64_t gameId, const std::string& secret) {
  const auto rows = db.Query(
      "SELECT secret_salt, secret_hash, game_settings, remote_settings FROM games WHERE game_id = $1",
      {gameId});
  if (!KeyMatches(rows, secret)) return std::nullopt;
  return GameRow{rows[0][2].value_or("{}"), rows[0][3].value_or("{}")};
}

bool PlayerInGame(Database& db, int64_t playerId, int64_t gameId) {
  return !db.Query("SELECT 1 FROM players WHERE id = $1 AND game_id = $2", {playerId, gameId}).empty();
}

// Queries return columns as optional text. A null column gives 0, so a caller for which null
// differs from 0 has to test the column first, as Initialize does with the test and group.
int64_t StoredInt(const std::optional<std::string>& text) {
  int64_t value = 0;
  if (text) RequestFields::ParseInteger(*text, value);
  return value;
}

Reply Unauthorized(Reply::Judged judged) {
  return Reply::Error(Reply::kUnauthorized, judged, "unknown game or wrong secret key");
}

Reply UnknownPlayer(Reply::Judged judged) {
  return Reply::Error(Reply::kUnknownPlayer, judged, "unknown player");
}

// Runs the work in the writer's next transaction; a database failure becomes a transient error.
Reply RunWork(BatchWriter& writer, Reply::Judged judged, const std::function<Reply(Database&)>& work) {
  // `work` fills `reply` by reference, and the handlers' lambdas refer to locals of their callers,
  // so Run must be done with the work before it returns. An error that `work` returns, such as an
  // unknown player, is an ordinary reply and passes through; only a false result from Run replaces
  // it.
  Reply reply;
  const bool committed = writer.Run([&](Database& db) { reply = work(db); });
  if (!committed) return Reply::Error(Reply::kTransient, judged, "storage unavailable, try again");
  return reply;
}

// Members of `override` replace those of `base` (both JSON object texts); a text that is not an object
// counts as empty.
std::string MergeSettings(const std::string& base, const std::optional<std::string>& override) {
  auto merged = json::parse(base, nullptr, false);
  if (!merged.is_object()) merged = json::object();
  if (override) {
    const auto extra = json::parse(*override, nullptr, false);
    if (extra.is_object()) {
      // The merge is shallow: base {"a":1,"b":{"x":1}} with override {"b":{"y":2}} gives
      // {"a":1,"b":{"y":2}}. A null member replaces the base value with null and does not remove
      // it.
      for (auto it = extra.begin(); it != extra.end(); ++it) merged[it.key()] = it.value();
    }
  }
  // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
  return merged.dump(-1, ' ', false, json::error_handler_t::replace);
}

// StringMember returns nullopt both for a missing member and for one of the wrong type, so this
// check runs first where a wrong type has to refuse the request.
bool IsOptionalString(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() || it->is_string();
}

std::optional<std::string> StringMember(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

SqlValue NullableString(const json& object, const char* key) {
  const auto value = StringMember(object, key);
  if (!value) return std::monostate{};
  return *value;
}

// The parser stores a non-negative literal as unsigned, a negative one as signed and 5.0 as a
// float, which is refused. The unsigned branch compares as uint64_t because a conversion to
// int64_t would turn 18446744073709551615 into -1.
bool IsInteger(const json& value, int64_t min, int64_t max) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    return max >= 0 && v <= static_cast<uint64_t>(max) && (min <= 0 || v >= static_cast<uint64_t>(min));
  }
  const auto v = value.get<int64_t>();
  return v >= min && v <= max;
}

// An impressions text of a session entry: "{}" or {"impressionDataList": [{g, n, f, c, r} …]}.
std::optional<json> ParseImpressions(const std::string& text) {
  auto value = JsonText::Parse(text, kMaxJsonDepth);
  if (!value || !value->is_object()) return std::nullopt;
  if (value->empty()) return json::array();
  const auto list = value->find("impressionDataList");
  // An extra member next to the list refuses the text. Extra members inside an item are let
  // through and survive only in the raw text of the session row.
  if (value->size() != 1 || list == value->end() || !list->is_array() || list->size() > kMaxEntries) {
    return std::nullopt;
  }
  for (const auto& item : *list) {
    if (!item.is_object() || !IsOptionalString(item, "g") || !IsOptionalString(item, "n") ||
        !IsOptionalString(item, "f")) {
      return std::nullopt;
    }
    // Both numbers are required, because the insert loop in UpdateSessionData indexes them on a
    // const item, which is undefined for a missing key. `c` must be an integer of 0 or more, while
    // `r` may be negative or fractional.
    const auto c = item.find("c");
    const auto r = item.find("r");
    if (c == item.end() || !IsInteger(*c, 0, INT32_MAX) || r == item.end() || !r->is_number())
      return std::nullopt;
  }
  return *list;
}

// The attribution values derived from the install's conversion data.
struct Refs {
  std::optional<std::string> source, campaign, adGroup, creative;
};

// Keys are tried in order, and an empty, overlong or non-string value falls through to the next:
// with adset "" and adgroup "g1" the result is "g1". The limit counts bytes.
std::optional<std::string> RefValue(const json& data, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    auto value = StringMember(data, key);
    if (value && !value->empty() && value->size() <= 256) return value;
  }
  return std::nullopt;
}

Refs DeriveRefs(const json& data) {
  Refs refs;
  const auto status = StringMember(data, "af_status");
  // An install marked Organic gets that word as its source even if media_source is present. The
  // comparison is exact, so "organic" takes the media_source path.
  refs.source = status && *status == "Organic" ? std::optional<std::string>("Organic")
                                               : RefValue(data, {"media_source"});
  refs.campaign = RefValue(data, {"campaign"});
  refs.adGroup = RefValue(data, {"adset", "adgroup"});
  refs.creative = RefValue(data, {"ad", "creative"});
  return refs;
}

SqlValue Nullable(const std::optional<std::string>& value) {
  if (!value) return std::monostate{};
  return *value;
}

}  // namespace

// The fields that each handler reads first. A failed read shows up in the handler's Finish(), so
// the members must not be used before that returns true. The value of clientApiVersion is read but
// not kept.
struct TrackerApi::Common {
  int64_t gameId = 0;
  std::string secret;

  explicit Common(RequestFields& fields) {
    fields.Decimal("clientApiVersion");
    secret = fields.Text("secretKey", kSecretLength);
    gameId = fields.Integer("gameId", 1, INT32_MAX);
  }
};

// Adjacent literals join into one JSON object text. The first four pieces end with a comma, which
// a member added at a seam has to preserve.
const char* TrackerApi::DefaultGameSettings() {
  return R"({"adjustFirstOpenEvent":null,"adjustFirstLevelCompletedEvent":null,)"
         R"("adjustInterstitialAttemptEvent":null,"adjustInterstitialShowEvent":null,"adjustRewardedShowEvent":null,)"
         R"("adjustPaymentInitEvent":null,"adjustGiftEvent":null,"minClientVersion":0,"appStoreId":null,)"
         R"("trackProgress":true,"pushEnabled":false,"liveTuneEnabled":true,"subscriptionEnabled":false,)"
         R"("leaderboardEnabled":false,"legacyMarketingEnabled":false})";
}

// This list has to match the chain of tests in Handle. The last return there has no test, so a
// name added only here would be run as AdvertiserId.
bool TrackerApi::IsEndpoint(const std::string& endpoint) {
  static const char* endpoints[] = {"/initialize",
                                    "/updateSession",
                                    "/updateSessionData",
                                    "/updateSessionDataSuccess",
                                    "/updatePlayerProgress",
                                    "/performance",
                                    "/payment",
                                    "/updatePlayerAppsFlyerAttributes",
                                    "/updatePlayerPushAttributes",
                                    "/updatePlayerAbTestAttributes",
                                    "/updatePlayerAdvertiserId"};
  for (const char* e : endpoints) {
    if (endpoint == e) return true;
  }
  return false;
}

// An endpoint not named here, also an unknown one, gets the envelope mode. Handle answers unknown
// endpoints in the status mode and ignores this result for them.
Reply::Judged TrackerApi::JudgedBy(const std::string& endpoint) {
  if (endpoint == "/updateSession" || endpoint == "/updateSessionData" ||
      endpoint == "/updateSessionDataSuccess" || endpoint == "/updatePlayerAbTestAttributes" ||
      endpoint == "/updatePlayerAdvertiserId") {
    return kStatus;
  }
  return kEnvelope;
}

Reply TrackerApi::Handle(const std::string& endpoint, const std::string& body) {
  const auto judged = JudgedBy(endpoint);
  if (!IsEndpoint(endpoint)) return Reply::Error(Reply::kNotFound, kStatus, "unknown endpoint");
  std::string error;
  Form::Limits limits;
  // Set to the longest text that a handler accepts; the handlers then apply their own tighter
  // limits. A field with a larger limit than this would be refused here first.
  limits.maxValueLength = kJsonFieldLength;
  const auto form = Form::Decode(body, limits, error);
  if (!form) return Reply::Error(Reply::kBadRequest, judged, error);
  if (endpoint == "/initialize") return Initialize(*form);
  if (endpoint == "/updateSession") return UpdateSession(*form);
  if (endpoint == "/updateSessionData") return UpdateSessionData(*form);
  if (endpoint == "/updateSessionDataSuccess") return UpdateSessionDataSuccess(*form);
  if (endpoint == "/updatePlayerProgress") return UpdatePlayerProgress(*form);
  if (endpoint == "/performance") return Performance(*form);
  if (endpoint == "/payment") return Payment(*form);
  if (endpoint == "/updatePlayerAppsFlyerAttributes") return Attribution(*form);
  if (endpoint == "/updatePlayerPushAttributes") return PushAttributes(*form);
  if (endpoint == "/updatePlayerAbTestAttributes") return AbTestAttributes(*form);
  return AdvertiserId(*form);
}

// Signs a device in and returns its player id, settings and A/B group. One transaction finds or
// creates the player, refreshes the device and advertiser rows, and reuses or picks an assignment.
// The key goes through KeyMatches directly because the same query also fetches the settings and
// the quality.
Reply TrackerApi::Initialize(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t platform = f.Integer("platform", 0, INT32_MAX);
  const int64_t environment = f.Integer("environment", 0, 255);
  const std::string deviceId = f.Text("deviceId", kShortText);
  const int64_t userAge = f.Integer("userAge", 0, INT32_MAX);
  const std::string lang = f.Text("lang", kShortText, true);
  const std::string deviceModel = f.Text("deviceModel", kShortText, true);
  const std::string deviceOs = f.Text("deviceOs", kShortText, true);
  const std::string clientVersion = f.Decimal("clientVersion");
  const auto advertiserId = f.OptionalText("advertiserId", kShortText);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kEnvelope, f.Error());

  const int64_t candidateId = Crypto::RandomPlayerId();
  return RunWork(writer_, kEnvelope, [&](Database& db) {
    // The game, its key and the device model's quality in one read.
    const auto game = db.Query(
        "SELECT secret_salt, secret_hash, game_settings, remote_settings, "
        "(SELECT quality FROM quality_settings WHERE game_id = $1 AND device_model = $2) "
        "FROM games WHERE game_id = $1",
        {common.gameId, deviceModel});
    if (!KeyMatches(game, common.secret)) return Unauthorized(kEnvelope);
    const int64_t now = Clock::NowMs();

    // The player with their device and A/B assignment. A returning device is only read, so it takes no
    // row lock; a new one is an upsert on (game, device), so concurrent first starts of one device, in
    // this process or another, end with one player.
    static const std::string kPlayer =
        "SELECT p.id, d.platform, d.environment, d.user_age, d.lang, d.device_model, d.device_os, "
        "d.client_version, "
        "a.test_id, a.group_id FROM players p LEFT JOIN devices d ON d.player_id = p.id "
        "LEFT JOIN ab_assignments a ON a.player_id = p.id WHERE p.game_id = $1 AND p.device_id = $2";
    auto player = db.Query(kPlayer, {common.gameId, deviceId});
    if (player.empty()) {
      const auto created = db.Query(
          "INSERT INTO players (id, game_id, device_id, created_at) VALUES ($1, $2, $3, $4) "
          "ON CONFLICT (game_id, device_id) DO NOTHING RETURNING id",
          {candidateId, common.gameId, deviceId, now});
      if (!created.empty()) {
        // Mirrors the ten columns of kPlayer with only the id set. The empty device columns force
        // the device insert below, and the empty test and group columns lead to a new assignment.
        // A column added to kPlayer needs a change here too.
        SqlRow row(10);
        row[0] = created[0][0];
        player.push_back(std::move(row));
      } else {
        // No id came back, so another writer created the player after the first read. Its row is
        // read again and `candidateId` is dropped.
        player = db.Query(kPlayer, {common.gameId, deviceId});
      }
    }
    if (player.empty()) throw DbError("player row missing after upsert", true);
    const SqlRow& found = player[0];
    const int64_t playerId = StoredInt(found[0]);

    // Same order as columns 1 to 7 of kPlayer, since the loop pairs entry i with column i + 1:
    // lang is entry 3 and column 4. Numbers are compared as text, the form in which queries return
    // them.
    const std::vector<std::string> device = {std::to_string(platform),
                                             std::to_string(environment),
                                             std::to_string(userAge),
                                             lang,
                                             deviceModel,
                                             deviceOs,
                                             clientVersion};
    bool sameDevice = true;
    // An empty optional differs from any string, even an empty one, so a player without a device
    // row counts as changed.
    for (size_t i = 0; i < device.size(); ++i) sameDevice = sameDevice && found[i + 1] == device[i];
    // Skipping the write for an unchanged device means that updated_at records the last change,
    // not the last start.
    if (!sameDevice) {
      db.Query(
          "INSERT INTO devices (player_id, platform, environment, user_age, lang, device_model, device_os, "
          "client_version, updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
          "ON CONFLICT (player_id) DO UPDATE SET platform = excluded.platform, environment = "
          "excluded.environment, "
          "user_age = excluded.user_age, lang = excluded.lang, device_model = excluded.device_model, "
          "device_os = excluded.device_os, client_version = excluded.client_version, "
          "updated_at = excluded.updated_at",
          {playerId, platform, environment, userAge, lang, deviceModel, deviceOs, clientVersion, now});
    }
    if (advertiserId) {
      db.Query(
          "INSERT INTO advertiser_ids (player_id, advertiser_id, updated_at) VALUES ($1, $2, $3) "
          "ON CONFLICT (player_id) DO UPDATE SET advertiser_id = excluded.advertiser_id, "
          "updated_at = excluded.updated_at",
          {playerId, *advertiserId, now});
    }

    json answer = json::object();
    answer["playerId"] = playerId;
    std::optional<std::pair<int64_t, int64_t>> assignment;
    std::optional<std::string> groupSettings;
    // An existing assignment is kept whether or not its test is still active. If the group row is
    // gone, no override applies and the game's settings go out alone.
    if (found[8] && found[9]) {
      assignment.emplace(StoredInt(found[8]), StoredInt(found[9]));
      const auto overrides =
          db.Query("SELECT settings FROM ab_groups WHERE game_id = $1 AND test_id = $2 AND group_id = $3",
                   {common.gameId, assignment->first, assignment->second});
      if (!overrides.empty()) groupSettings = overrides[0][0];
    } else {
      // A player without an assignment joins the game's newest active test, if it has one.
      const auto groups = db.Query(
          "SELECT test_id, group_id, weight, settings FROM ab_groups WHERE game_id = $1 AND test_id = "
          "(SELECT MAX(test_id) FROM ab_tests WHERE game_id = $1 AND active = 1) ORDER BY group_id",
          {common.gameId});
      // With no active test MAX(test_id) is null, and a comparison with null matches no row, so
      // `groups` is empty and the player stays unassigned. Otherwise the rows belong to one test,
      // and the first row's test id holds for all of them.
      if (!groups.empty()) {
        std::vector<AbAssigner::Group> weights;
        for (const auto& row : groups) weights.push_back({StoredInt(row[1]), StoredInt(row[2])});
        const int64_t testId = StoredInt(groups[0][0]);
        const int64_t groupId = AbAssigner::Pick(playerId, testId, weights);
        // A negative result means that no group was picked; nothing is stored, and the next start
        // tries again.
        if (groupId >= 0) {
          db.Query(
              "INSERT INTO ab_assignments (player_id, test_id, group_id, updated_at) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (player_id) DO NOTHING",
              {playerId, testId, groupId, now});
          assignment.emplace(testId, groupId);
          for (const auto& row : groups) {
            if (StoredInt(row[1]) == groupId) groupSettings = row[3];
          }
        }
      }
    }
    if (assignment) {
      answer["abTestId"] = assignment->first;
      answer["abTestGroup"] = assignment->second;
    }
    // Both settings go out as JSON text inside string members, not as nested objects. `settings`
    // is the game's remote settings with the group's members on top, while gameSettings is not
    // touched by a group.
    answer["gameSettings"] = game[0][2].value_or("{}");
    answer["settings"] = MergeSettings(game[0][3].value_or("{}"), groupSettings);
    answer["serverTime"] = now;
    if (game[0][4]) answer["qualitySetting"] = StoredInt(game[0][4]);
    Reply reply = Reply::Ok(std::move(answer));
    reply.playerId = playerId;
    return reply;
  });
}

// Each accepted request adds a row: the insert has no conflict key, unlike the one in
// UpdateSessionData, which recognizes a resend. The revenue estimates may be negative, while the
// duration and the watch counts may not.
Reply TrackerApi::UpdateSession(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const int64_t duration = f.Integer("duration", 0, INT32_MAX);
  const int64_t rewarded = f.Integer("rewardedWatched", 0, INT32_MAX);
  const int64_t interstitial = f.Integer("interstitialWatched", 0, INT32_MAX);
  const int64_t banner = f.Integer("bannerWatched", 0, INT32_MAX);
  const int64_t bannerRevenue = f.Integer("estBannerRevenue", INT32_MIN, INT32_MAX);
  const int64_t interstitialRevenue = f.Integer("estInterstitialRevenue", INT32_MIN, INT32_MAX);
  const int64_t rewardedRevenue = f.Integer("estRewardedRevenue", INT32_MIN, INT32_MAX);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kStatus, f.Error());
  return RunWork(writer_, kStatus, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kStatus);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kStatus);
    db.Query(
        "INSERT INTO legacy_sessions (player_id, duration, rewarded_watched, interstitial_watched, "
        "banner_watched, "
        "est_banner_revenue, est_interstitial_revenue, est_rewarded_revenue, received_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
        {playerId, duration, rewarded, interstitial, banner, bannerRevenue, interstitialRevenue,
         rewardedRevenue, Clock::NowMs()});
    return Reply::OkFor(playerId);
  });
}

// Stores a batch of session entries with their impressions. All entries are checked before the
// transaction, so one malformed entry refuses the whole batch; an empty list passes and stores
// nothing. Entries start unconfirmed, and UpdateSessionDataSuccess sets the flag later.
Reply TrackerApi::UpdateSessionData(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const std::string text = f.Text("sessionData", kJsonFieldLength);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kStatus, f.Error());

  struct Entry {
    std::string key;
    int64_t duration;
    std::string impressionsText;
    json impressions;
  };
  std::vector<Entry> entries;
  const auto data = JsonText::Parse(text, kMaxJsonDepth);
  const auto bad = [] { return Reply::Error(Reply::kBadRequest, kStatus, "malformed sessionData"); };
  if (!data || !data->is_object() || data->size() != 1) return bad();
  const auto list = data->find("impressionDataList");
  if (list == data->end() || !list->is_array() || list->size() > kMaxEntries) return bad();
  for (const auto& item : *list) {
    if (!item.is_object()) return bad();
    const auto k = StringMember(item, "k");
    const auto i = StringMember(item, "i");
    const auto d = item.find("d");
    if (!k || k->empty() || k->size() > kShortText || !i || d == item.end() || !IsInteger(*d, 0, INT32_MAX)) {
      return bad();
    }
    auto impressions = ParseImpressions(*i);
    if (!impressions) return bad();
    entries.push_back({*k, d->get<int64_t>(), *i, std::move(*impressions)});
  }

  return RunWork(writer_, kStatus, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kStatus);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kStatus);
    const int64_t now = Clock::NowMs();
    // The 0x1f separators keep the hashed parts apart: without them key "a1" with duration 2 and
    // key "a" with duration 12 would both begin with "a12". The hash covers the raw impressions
    // text, so the same impressions with other spacing count as a different entry.
    for (const auto& entry : entries) {
      // An entry the client sends again because an answer was lost is the same key, duration and
      // impressions: stored once. An entry that only shares the key is a different report and is kept.
      const std::string hash = Crypto::Sha256Hex(entry.key + '\x1f' + std::to_string(entry.duration) +
                                                 '\x1f' + entry.impressionsText);
      const auto inserted = db.Query(
          "INSERT INTO sessions (player_id, entry_key, duration, impressions, entry_hash, confirmed, "
          "received_at) "
          "VALUES ($1, $2, $3, $4, $5, 0, $6) ON CONFLICT (player_id, entry_hash) DO NOTHING RETURNING id",
          {playerId, entry.key, entry.duration, entry.impressionsText, hash, now});
      // A known entry already has its impression rows, and going on would add them twice. This
      // also covers an entry repeated within one request.
      if (inserted.empty()) continue;
      const int64_t sessionId = StoredInt(inserted[0][0]);
      for (const auto& item : entry.impressions) {
        db.Query(
            "INSERT INTO impressions (session_id, ad_group_type, ad_network, ad_unit_format, watch_count, "
            "revenue) "
            "VALUES ($1, $2, $3, $4, $5, $6)",
            {sessionId, NullableString(item, "g"), NullableString(item, "n"), NullableString(item, "f"),
             item["c"].get<int64_t>(), item["r"].get<double>()});
      }
    }
    return Reply::OkFor(playerId);
  });
}

// Marks session entries as confirmed. Well-formed keys that match nothing, are confirmed already
// or belong to another game's player are passed over, and the answer is still a success, so a
// resend gets the same reply.
Reply TrackerApi::UpdateSessionDataSuccess(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const std::string text = f.Text("keys", kJsonFieldLength);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kStatus, f.Error());
  // Keys are "<player id>_<seconds>"; the player id in front finds the entry without a scan.
  std::vector<std::pair<int64_t, std::string>> keys;
  size_t start = 0;
  // `<=` lets an empty last key be seen. For "7_100,7_200" start goes 0, 6, 12 and stops past the
  // size of 11. For "7_100," start reaches 6, equal to the size, and the empty key refuses the
  // request, as it does for an empty text.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string key = text.substr(start, end - start);
    const size_t underscore = key.find('_');
    int64_t playerId = 0;
    if (key.empty() || key.size() > kShortText || underscore == std::string::npos ||
        !RequestFields::ParseInteger(key.substr(0, underscore), playerId) || keys.size() == kMaxEntries) {
      return Reply::Error(Reply::kBadRequest, kStatus, "malformed keys");
    }
    keys.emplace_back(playerId, key);
    start = end + 1;
  }
  return RunWork(writer_, kStatus, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kStatus);
    for (const auto& [playerId, key] : keys) {
      // The subquery takes the place of PlayerInGame, since each key can name a different player.
      // Entries that share a key but differ in content are confirmed together, and the test on
      // confirmed = 0 avoids rewriting finished rows.
      db.Query(
          "UPDATE sessions SET confirmed = 1 WHERE player_id = $1 AND entry_key = $2 AND confirmed = 0 "
          "AND player_id IN (SELECT id FROM players WHERE game_id = $3)",
          {playerId, key, common.gameId});
    }
    Reply reply = Reply::Ok();
    if (!keys.empty()) reply.playerId = keys.front().first;
    return reply;
  });
}

// Stores a batch of progress steps, all or none. A progressKey is recorded in the same transaction
// as its steps, so a failed attempt leaves no key behind that would make the retry look already
// stored.
Reply TrackerApi::UpdatePlayerProgress(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const std::string text = f.Text("progress", kJsonFieldLength);
  // Optional: older clients send none, and each of their sends is stored as new.
  const std::optional<std::string> batchKey = f.OptionalText("progressKey", kShortText);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kEnvelope, f.Error());
  const auto steps = JsonText::Parse(text, kMaxJsonDepth);
  const auto bad = [] { return Reply::Error(Reply::kBadRequest, kEnvelope, "malformed progress"); };
  if (!steps || !steps->is_array() || steps->size() > kMaxEntries) return bad();
  for (const auto& step : *steps) {
    const auto name = step.is_object() ? StringMember(step, "stepName") : std::nullopt;
    if (!name || name->empty() || name->size() > 64) return bad();
    const auto count = step.find("stepCount");
    const auto duration = step.find("stepDuration");
    const auto status = step.find("status");
    if (count == step.end() || !IsInteger(*count, 0, INT32_MAX) || duration == step.end() ||
        !IsInteger(*duration, 0, INT32_MAX) || status == step.end() || !IsInteger(*status, 0, 1)) {
      return bad();
    }
  }
  return RunWork(writer_, kEnvelope, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kEnvelope);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kEnvelope);
    const int64_t now = Clock::NowMs();
    // The key alone decides and the steps are not compared, so a client has to use a new key for
    // each new batch.
    if (batchKey) {
      const auto first = db.Query(
          "INSERT INTO progress_batches (player_id, batch_key, received_at) VALUES ($1, $2, $3) "
          "ON CONFLICT (player_id, batch_key) DO NOTHING RETURNING player_id",
          {playerId, *batchKey, now});
      // Already stored under this key: the client did not see the answer and sent the batch again.
      if (first.empty()) return Reply::OkFor(playerId);
    }
    for (const auto& step : *steps) {
      db.Query(
          "INSERT INTO progress_steps (player_id, step_name, step_count, step_duration, status, received_at) "
          "VALUES ($1, $2, $3, $4, $5, $6)",
          {playerId, step["stepName"].get<std::string>(), step["stepCount"].get<int64_t>(),
           step["stepDuration"].get<int64_t>(), step["status"].get<int64_t>(), now});
    }
    return Reply::OkFor(playerId);
  });
}

// A report belongs to a game and a device model, not to a player, so there is no player check and
// the reply carries no player id.
Reply TrackerApi::Performance(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const std::string deviceModel = f.Text("deviceModel", kShortText, true);
  const std::string deviceOs = f.Text("deviceOs", kShortText, true);
  const int64_t quality = f.Integer("qualitySetting", 1, 10);
  // -1 is what the client sends when it never measured a starting rate.
  const int64_t initialFps = f.Integer("initialFps", -1, 10000);
  const int64_t finalFps = f.Integer("finalFps", -1, 10000);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kEnvelope, f.Error());
  return RunWork(writer_, kEnvelope, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kEnvelope);
    db.Query(
        "INSERT INTO performance_reports (game_id, device_model, device_os, quality_setting, initial_fps, "
        "final_fps, "
        "received_at) VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {common.gameId, deviceModel, deviceOs, quality, initialFps, finalFps, Clock::NowMs()});
    return Reply::Ok();
  });
}

// Records a purchase once per game and receipt. The pair (game_id, receipt_hash) decides: the
// first insert wins, and a later request with the same receipt is judged by the stored row.
Reply TrackerApi::Payment(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const bool isSubscription = f.Flag("isSubscription");
  const std::string receipt = f.Text("receipt", kJsonFieldLength);
  const auto price = f.OptionalDecimal("price");
  const auto currency = f.OptionalText("currency", 16, true);
  const bool userInitiated = f.Flag("userInitiated");
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kEnvelope, f.Error());
  const bool testReceipt = receipt.rfind(options_.testReceiptPrefix, 0) == 0;
  // Only the receipt's digest is kept: it identifies a replay without storing the receipt itself.
  const std::string receiptHash = Crypto::Sha256Hex(receipt);
  return RunWork(writer_, kEnvelope, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kEnvelope);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kEnvelope);
    if (!testReceipt) return Reply::Error(Reply::kReceiptRejected, kEnvelope, "receipt rejected");
    auto rows = db.Query(
        "INSERT INTO payments (game_id, player_id, is_subscription, receipt_hash, price, currency, "
        "user_initiated, "
        "received_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (game_id, receipt_hash) DO NOTHING "
        "RETURNING id",
        {common.gameId, playerId, int64_t{isSubscription}, receiptHash, Nullable(price), Nullable(currency),
         int64_t{userInitiated}, Clock::NowMs()});
    // Both queries return the payment id in column 0, so the reply below reads `rows` the same way
    // in either case. A retry does not change the stored price or currency.
    if (rows.empty()) {
      // A receipt seen before: the same player's retry is answered as before; another player's is refused.
      rows = db.Query("SELECT id, player_id FROM payments WHERE game_id = $1 AND receipt_hash = $2",
                      {common.gameId, receiptHash});
      if (rows.empty() || StoredInt(rows[0][1]) != playerId) {
        return Reply::Error(Reply::kReceiptRejected, kEnvelope, "receipt already used");
      }
    }
    Reply reply = Reply::Ok({{"paymentId", StoredInt(rows[0][0])}, {"isSubscription", isSubscription}});
    reply.playerId = playerId;
    return reply;
  });
}

// Keeps the conversion data as sent, next to the values derived from it. A later call replaces the
// whole row, so a value that the new data lacks becomes null and does not keep its earlier
// content.
Reply TrackerApi::Attribution(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const std::string text = f.Text("conversionData", kJsonFieldLength);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kEnvelope, f.Error());
  const auto data = JsonText::Parse(text, kMaxJsonDepth);
  if (!data || !data->is_object())
    return Reply::Error(Reply::kBadRequest, kEnvelope, "malformed conversionData");
  const Refs refs = DeriveRefs(*data);
  return RunWork(writer_, kEnvelope, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kEnvelope);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kEnvelope);
    db.Query(
        "INSERT INTO attributions (player_id, conversion_data, ref_source, ref_campaign, ref_ad_group, "
        "ref_creative, "
        "updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (player_id) DO UPDATE SET "
        "conversion_data = excluded.conversion_data, ref_source = excluded.ref_source, "
        "ref_campaign = excluded.ref_campaign, ref_ad_group = excluded.ref_ad_group, "
        "ref_creative = excluded.ref_creative, updated_at = excluded.updated_at",
        {playerId, text, Nullable(refs.source), Nullable(refs.campaign), Nullable(refs.adGroup),
         Nullable(refs.creative), Clock::NowMs()});
    json answer = json::object();
    if (refs.source) answer["refSource"] = *refs.source;
    if (refs.campaign) answer["refCampaign"] = *refs.campaign;
    if (refs.adGroup) answer["refAdGroup"] = *refs.adGroup;
    if (refs.creative) answer["refCreative"] = *refs.creative;
    Reply reply = Reply::Ok(std::move(answer));
    reply.playerId = playerId;
    return reply;
  });
}

// One token is kept per player, and a newer one overwrites it.
Reply TrackerApi::PushAttributes(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const std::string token = f.Text("pushToken", 4096);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kEnvelope, f.Error());
  return RunWork(writer_, kEnvelope, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kEnvelope);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kEnvelope);
    db.Query(
        "INSERT INTO push_tokens (player_id, push_token, updated_at) VALUES ($1, $2, $3) ON CONFLICT "
        "(player_id) "
        "DO UPDATE SET push_token = excluded.push_token, updated_at = excluded.updated_at",
        {playerId, token, Clock::NowMs()});
    return Reply::OkFor(playerId);
  });
}

// Replaces the assignment that Initialize reads, also one it picked itself. The ids are not looked
// up in ab_groups; for a pair without a group row, Initialize returns the ids and the game's
// settings with no override.
Reply TrackerApi::AbTestAttributes(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const int64_t testId = f.Integer("abTestId", 0, INT32_MAX);
  const int64_t groupId = f.Integer("abTestGroup", 0, INT32_MAX);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kStatus, f.Error());
  return RunWork(writer_, kStatus, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kStatus);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kStatus);
    db.Query(
        "INSERT INTO ab_assignments (player_id, test_id, group_id, updated_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player_id) DO UPDATE SET test_id = excluded.test_id, group_id = excluded.group_id, "
        "updated_at = excluded.updated_at",
        {playerId, testId, groupId, Clock::NowMs()});
    return Reply::OkFor(playerId);
  });
}

// Writes the same row as the optional advertiserId field of Initialize, so the later of the two
// calls wins. Here the field is required.
Reply TrackerApi::AdvertiserId(const Form& form) {
  RequestFields f(form);
  const Common common(f);
  const int64_t playerId = f.Integer("playerId", 1, kMaxPlayerId);
  const std::string advertiserId = f.Text("advertiserId", kShortText);
  if (!f.Finish()) return Reply::Error(Reply::kBadRequest, kStatus, f.Error());
  return RunWork(writer_, kStatus, [&](Database& db) {
    if (!Authenticate(db, common.gameId, common.secret)) return Unauthorized(kStatus);
    if (!PlayerInGame(db, playerId, common.gameId)) return UnknownPlayer(kStatus);
    db.Query(
        "INSERT INTO advertiser_ids (player_id, advertiser_id, updated_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (player_id) DO UPDATE SET advertiser_id = excluded.advertiser_id, "
        "updated_at = excluded.updated_at",
        {playerId, advertiserId, Clock::NowMs()});
    return Reply::OkFor(playerId);
  });
}

}  // namespace Server
