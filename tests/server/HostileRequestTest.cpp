// Malformed and hostile requests: each gets a clean envelope or status, the service stays up, and nothing
// already stored changes.
#include <sys/socket.h>

#include <algorithm>
#include <thread>

#include "tests/server/BackendTest.h"

namespace ServerTests {
namespace {

// One request and the answer it must get. The content type comes last with a default, so the rows
// of the table can leave it out.
struct Case {
  std::string name;
  std::string path;
  std::string body;
  int status;
  int code;
  std::string contentType = "application/x-www-form-urlencoded";
};

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  // Some texts run to a megabyte, so the full size is reserved once instead of growing step by
  // step.
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Replaces the value of `name` in an encoded body (or removes the field with an empty replacement).
std::string Replace(const Fields& fields, const std::string& name, const std::optional<std::string>& value) {
  // The other fields keep their order. The new value goes through Encode, so a broken escape
  // cannot be made this way: the cases for those remove the field and append it raw. If the name
  // is not among the fields, the value is not added.
  Fields out;
  for (const auto& field : fields) {
    if (field.first != name) {
      out.push_back(field);
    } else if (value) {
      out.emplace_back(name, *value);
    }
  }
  return TrackerClient::Encode(out);
}

// raw is attached unencoded, which is what allows repeated, nameless or unknown fields.
std::string Append(const Fields& fields, const std::string& raw) {
  return TrackerClient::Encode(fields) + "&" + raw;
}

class HostileRequestTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(Client().CreateGame(), 201);
    ASSERT_EQ(
        Client().Admin("POST", "/admin/games", R"({"gameId": 43, "secretKey": "other-game-key"})").status,
        201);
    playerId_ = Client().Initialize("device-a");
    ASSERT_NE(playerId_, 0);
    auto other = TrackerClient::InitializeFields("device-z");
    // Relies on the order of InitializeFields: index 1 is the secret key and index 2 the game id.
    // Changing that order there would send the wrong fields here.
    other[1].second = "other-game-key";
    other[2].second = "43";
    // A real player, but of game 43. Sent with game 42's credentials, this id must be treated like
    // an unknown one.
    otherGamePlayer_ = Client().Tracker("/initialize", other).json["playerId"].get<int64_t>();
    // Gives the snapshot a stored progress step, so a case that damaged or removed progress would
    // be noticed.
    const std::string progress = R"([{"stepName":"L001","stepCount":1,"stepDuration":42,"status":1}])";
    ASSERT_EQ(Client()
                  .Tracker("/updatePlayerProgress",
                           TrackerClient::With({{"playerId", Player()}, {"progress", progress}}))
                  .Code(),
              0);
  }

  std::string Player() const { return std::to_string(playerId_); }

  // Every row of every table, to prove a request changed nothing.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> rows;
    // A table added to the schema has to be added here as well, or changes to it go unnoticed.
    for (const char* table :
         {"games", "players", "devices", "advertiser_ids", "ab_tests", "ab_groups", "ab_assignments",
          "quality_settings", "sessions", "impressions", "legacy_sessions", "progress_steps",
          "performance_reports", "payments", "attributions", "push_tokens"}) {
      for (auto& row : Rows(std::string("SELECT * FROM ") + table))
        rows.push_back(std::string(table) + ":" + row);
    }
    // SELECT without ORDER BY promises no order, so the rows are sorted to make two snapshots
    // comparable.
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Builds the table at run time because many bodies need the ids from SetUp. Most cases start
  // from a valid request and spoil one thing, so the expected code can be traced to that one
  // change.
  std::vector<Case> Cases() {
    const Fields init = TrackerClient::InitializeFields("device-a");
    // An empty player means the fixture's own, so most cases pass just the text under test.
    const auto progress = [&](const std::string& text, const std::string& player = "") {
      return TrackerClient::Encode(
          TrackerClient::With({{"playerId", player.empty() ? Player() : player}, {"progress", text}}));
    };
    const auto sessions = [&](const std::string& text, const std::string& player = "") {
      return TrackerClient::Encode(
          TrackerClient::With({{"playerId", player.empty() ? Player() : player}, {"sessionData", text}}));
    };
    // d and i are pasted in as raw JSON, so the caller supplies any quotes: "1" and "\"{}\"" give
    // "d":1,"i":"{}". That is how a negative duration or broken inner text gets in.
    const auto entry = [](const std::string& k, const std::string& d, const std::string& i) {
      return R"({"impressionDataList":[{"k":")" + k + R"(","d":)" + d + R"(,"i":)" + i + "}]}";
    };
    const Fields ab = TrackerClient::With({{"playerId", Player()}, {"abTestId", "1"}, {"abTestGroup", "1"}});
    // Valid as it stands, like the other base requests here; were it not, the cases built on it
    // would pass for the wrong reason. None of them sends it unchanged, as that would store a
    // payment and alter the snapshot.
    const Fields pay = TrackerClient::With({{"playerId", Player()},
                                            {"isSubscription", "0"},
                                            {"receipt", "test:r1"},
                                            {"price", "4.99"},
                                            {"userInitiated", "1"}});
    const Fields perf = TrackerClient::With({{"deviceModel", "M"},
                                             {"deviceOs", "O"},
                                             {"qualitySetting", "5"},
                                             {"initialFps", "30"},
                                             {"finalFps", "40"}});
    const Fields legacy = TrackerClient::With({{"playerId", Player()},
                                               {"duration", "5"},
                                               {"rewardedWatched", "0"},
                                               {"interstitialWatched", "0"},
                                               {"bannerWatched", "0"},
                                               {"estBannerRevenue", "0"},
                                               {"estInterstitialRevenue", "0"},
                                               {"estRewardedRevenue", "0"}});
    // Balanced, so it is valid JSON and has to be refused for its depth. Even with each bracket
    // escaped to three bytes it is 600,000 bytes, below the 1 MiB limit that would answer 413
    // instead.
    const std::string deepArray = Repeat("[", 100000) + Repeat("]", 100000);
    const std::string deepObject = Repeat(R"({"a":)", 5000) + "1" + Repeat("}", 5000);
    const std::string wrongSecretInit = Replace(init, "secretKey", "wrong-key");
    // Used as a secret and as a device id. Both times the request is well formed and must fail on
    // its credentials with code 2, not as a malformed one.
    const std::string injection = "x' OR '1'='1'; DROP TABLE players; --";
    std::string manyFields = TrackerClient::Encode(init);
    for (int i = 0; i < 40; ++i) manyFields += "&f" + std::to_string(i) + "=1";
    std::string manyEntries = R"({"impressionDataList":[)";
    // One entry over the accepted number, with distinct keys and valid members, so the count alone
    // is at fault. The comma goes before each entry but the first.
    for (int i = 0; i < 1001; ++i)
      manyEntries += std::string(i ? "," : "") + R"({"k":"k)" + std::to_string(i) + R"(","d":1,"i":"{}"})";
    manyEntries += "]}";
    // 200,000 times "1," and a closing 1 make 200,001 elements without a trailing comma. The text
    // is flat, so the depth check does not stop it.
    std::string bigArray = "[" + Repeat("1,", 200000) + "1]";

    // Code 1 goes with a malformed request, 2 with wrong credentials, 3 with a player the game
    // does not have, 5 with a body that is too large and 6 with an unknown path. Envelope
    // endpoints report 1 to 3 under status 200, while the status-only ones use 400, 403 and 404.
    // An unknown game and a wrong secret share code 2, so the answer does not tell which it was.
    return {
        // Common fields and form decoding, on initialize (judged by its envelope).
        {"missing deviceId", "/tracker/initialize", Replace(init, "deviceId", std::nullopt), 200, 1},
        {"missing secretKey", "/tracker/initialize", Replace(init, "secretKey", std::nullopt), 200, 1},
        {"missing gameId", "/tracker/initialize", Replace(init, "gameId", std::nullopt), 200, 1},
        {"missing clientApiVersion", "/tracker/initialize", Replace(init, "clientApiVersion", std::nullopt),
         200, 1},
        {"extra field", "/tracker/initialize", Append(init, "foo=1"), 200, 1},
        {"duplicate deviceId", "/tracker/initialize", Append(init, "deviceId=device-b"), 200, 1},
        {"duplicate secretKey", "/tracker/initialize", Append(init, "secretKey=x"), 200, 1},
        {"bad percent escape", "/tracker/initialize", Replace(init, "lang", std::nullopt) + "&lang=%zz", 200,
         1},
        {"bad escape in a value", "/tracker/initialize",
         TrackerClient::Encode(init).replace(TrackerClient::Encode(init).find("English"), 7, "Eng%G1sh"), 200,
         1},
        {"truncated escape", "/tracker/initialize",
         Replace(init, "advertiserId", std::nullopt) + "&advertiserId=%4", 200, 1},
        {"invalid UTF-8", "/tracker/initialize", Replace(init, "lang", std::nullopt) + "&lang=%C3%28", 200,
         1},
        {"overlong UTF-8", "/tracker/initialize", Replace(init, "lang", std::nullopt) + "&lang=%C0%AF", 200,
         1},
        {"UTF-16 surrogate", "/tracker/initialize", Replace(init, "lang", std::nullopt) + "&lang=%ED%A0%80",
         200, 1},
        {"NUL byte", "/tracker/initialize", Replace(init, "deviceId", std::nullopt) + "&deviceId=a%00b", 200,
         1},
        {"oversized deviceId", "/tracker/initialize", Replace(init, "deviceId", std::string(129, 'd')), 200,
         1},
        {"oversized secretKey", "/tracker/initialize", Replace(init, "secretKey", std::string(300, 's')), 200,
         1},
        {"gameId not a number", "/tracker/initialize", Replace(init, "gameId", "abc"), 200, 1},
        {"gameId with a fraction", "/tracker/initialize", Replace(init, "gameId", "42.0"), 200, 1},
        {"gameId overflowing", "/tracker/initialize", Replace(init, "gameId", "99999999999999999999999"), 200,
         1},
        {"gameId negative", "/tracker/initialize", Replace(init, "gameId", "-42"), 200, 1},
        {"gameId with a space", "/tracker/initialize", Replace(init, "gameId", " 42"), 200, 1},
        {"gameId injection", "/tracker/initialize", Replace(init, "gameId", "42 OR 1=1"), 200, 1},
        {"userAge negative", "/tracker/initialize", Replace(init, "userAge", "-1"), 200, 1},
        {"clientVersion with a comma", "/tracker/initialize", Replace(init, "clientVersion", "1,12"), 200, 1},
        {"clientVersion text", "/tracker/initialize", Replace(init, "clientVersion", "abc"), 200, 1},
        {"empty body", "/tracker/initialize", "", 200, 1},
        {"only separators", "/tracker/initialize", "&&&", 200, 1},
        {"field without a name", "/tracker/initialize", Append(init, "=x"), 200, 1},
        {"too many fields", "/tracker/initialize", manyFields, 200, 1},
        {"JSON content type", "/tracker/initialize", R"({"gameId":42})", 200, 1, "application/json"},
        {"wrong secret", "/tracker/initialize", wrongSecretInit, 200, 2},
        {"unknown game", "/tracker/initialize", Replace(init, "gameId", "4242"), 200, 2},
        {"secret injection", "/tracker/initialize", Replace(init, "secretKey", injection), 200, 2},
        {"device injection, wrong secret", "/tracker/initialize",
         Replace(TrackerClient::InitializeFields(injection), "secretKey", "nope"), 200, 2},
        // Progress: the client drops a positive code and retries only -1.
        {"progress not JSON", "/tracker/updatePlayerProgress", progress("[{"), 200, 1},
        {"progress an object", "/tracker/updatePlayerProgress", progress(R"({"stepName":"L001"})"), 200, 1},
        {"progress nested 100000 deep", "/tracker/updatePlayerProgress", progress(deepArray), 200, 1},
        {"progress of 200001 elements", "/tracker/updatePlayerProgress", progress(bigArray), 200, 1},
        {"stepCount a string", "/tracker/updatePlayerProgress",
         progress(R"([{"stepName":"L001","stepCount":"1","stepDuration":1,"status":1}])"), 200, 1},
        {"status 2", "/tracker/updatePlayerProgress",
         progress(R"([{"stepName":"L001","stepCount":1,"stepDuration":1,"status":2}])"), 200, 1},
        {"stepDuration a fraction", "/tracker/updatePlayerProgress",
         progress(R"([{"stepName":"L001","stepCount":1,"stepDuration":1.5,"status":1}])"), 200, 1},
        {"stepName too long", "/tracker/updatePlayerProgress",
         progress(R"([{"stepName":")" + std::string(65, 'L') +
                  R"(","stepCount":1,"stepDuration":1,"status":1}])"),
         200, 1},
        {"unknown player", "/tracker/updatePlayerProgress", progress("[]", "123456789"), 200, 3},
        {"another game's player", "/tracker/updatePlayerProgress",
         progress("[]", std::to_string(otherGamePlayer_)), 200, 3},
        {"player id 0", "/tracker/updatePlayerProgress", progress("[]", "0"), 200, 1},
        {"player id 2^53", "/tracker/updatePlayerProgress", progress("[]", "9007199254740992"), 200, 1},
        // Session data: its client looks at the status only.
        {"sessionData not JSON", "/tracker/updateSessionData", sessions("nope"), 400, 1},
        {"entry duration negative", "/tracker/updateSessionData", sessions(entry("k1", "-1", R"("{}")")), 400,
         1},
        {"entry impressions not JSON", "/tracker/updateSessionData", sessions(entry("k1", "1", R"("{x")")),
         400, 1},
        {"entry impressions nested deep", "/tracker/updateSessionData",
         sessions(entry("k1", "1", "\"" + Repeat("[", 10000) + "\"")), 400, 1},
        {"entry without key", "/tracker/updateSessionData",
         sessions(R"({"impressionDataList":[{"d":1,"i":"{}"}]})"), 400, 1},
        {"1001 entries", "/tracker/updateSessionData", sessions(manyEntries), 400, 1},
        {"session wrong secret", "/tracker/updateSessionData",
         Replace(TrackerClient::With({{"playerId", Player()}, {"sessionData", entry("k1", "1", R"("{}")")}}),
                 "secretKey", "bad"),
         403, 2},
        {"session unknown player", "/tracker/updateSessionData", sessions(entry("k1", "1", R"("{}")"), "777"),
         404, 3},
        {"keys without player id", "/tracker/updateSessionDataSuccess",
         TrackerClient::Encode(TrackerClient::With({{"keys", "abc"}})), 400, 1},
        {"keys empty", "/tracker/updateSessionDataSuccess",
         TrackerClient::Encode(TrackerClient::With({{"keys", ""}})), 400, 1},
        {"keys only commas", "/tracker/updateSessionDataSuccess",
         TrackerClient::Encode(TrackerClient::With({{"keys", ",,"}})), 400, 1},
        // The other status-only reports.
        {"abTestId not a number", "/tracker/updatePlayerAbTestAttributes", Replace(ab, "abTestId", "x"), 400,
         1},
        {"abTest wrong secret", "/tracker/updatePlayerAbTestAttributes", Replace(ab, "secretKey", "bad"), 403,
         2},
        {"advertiserId missing", "/tracker/updatePlayerAdvertiserId",
         TrackerClient::Encode(TrackerClient::With({{"playerId", Player()}})), 400, 1},
        {"legacy duration negative", "/tracker/updateSession", Replace(legacy, "duration", "-5"), 400, 1},
        // Envelope reports.
        {"isSubscription true", "/tracker/payment", Replace(pay, "isSubscription", "true"), 200, 1},
        {"price with a comma", "/tracker/payment", Replace(pay, "price", "4,99"), 200, 1},
        {"price with an exponent", "/tracker/payment", Replace(pay, "price", "1e3"), 200, 1},
        {"conversionData an array", "/tracker/updatePlayerAppsFlyerAttributes",
         TrackerClient::Encode(TrackerClient::With({{"playerId", Player()}, {"conversionData", "[]"}})), 200,
         1},
        {"conversionData nested deep", "/tracker/updatePlayerAppsFlyerAttributes",
         TrackerClient::Encode(TrackerClient::With({{"playerId", Player()}, {"conversionData", deepObject}})),
         200, 1},
        {"qualitySetting 11", "/tracker/performance", Replace(perf, "qualitySetting", "11"), 200, 1},
        {"pushToken oversized", "/tracker/updatePlayerPushAttributes",
         TrackerClient::Encode(
             TrackerClient::With({{"playerId", Player()}, {"pushToken", std::string(5000, 't')}})),
         200, 1},
        // Paths and sizes.
        {"unknown endpoint", "/tracker/nope", TrackerClient::Encode(init), 404, 6},
        {"outside the base path", "/other/initialize", TrackerClient::Encode(init), 404, 6},
        {"body over 1 MiB", "/tracker/updatePlayerProgress", progress("[" + Repeat(" ", 1100000) + "]"), 413,
         5},
    };
  }

  int64_t playerId_ = 0;
  // Player of game 43, used to show that a valid id does not work across games.
  int64_t otherGamePlayer_ = 0;
};

TEST_P(HostileRequestTest, EachGetsACleanAnswerAndChangesNothing) {
  // Taken before the first case and compared after the last: a difference shows which rows
  // changed, but not which case did it.
  const auto before = Snapshot();
  const auto cases = Cases();
  // Keeps the test from passing on a table that has been emptied or cut down.
  ASSERT_GE(cases.size(), 50u);
  for (const auto& c : cases) {
    // The paths in the table are complete, including /tracker, so that cases outside that base
    // path can be written too.
    const auto answer = Client().Post(c.path, c.body, c.contentType);
    // A wrong answer is noted and the loop goes on. The body is cut to 200 characters to keep the
    // message readable.
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.substr(0, 200);
    EXPECT_EQ(answer.Code(), c.code) << c.name << ": " << answer.body.substr(0, 200);
    // Stops at once, unlike the checks above: with the process gone each later case would fail as
    // well and hide the name of the one that ended it.
    ASSERT_TRUE(Server().Running()) << c.name;
  }
  EXPECT_EQ(Client().Get("/healthz").status, 200);
  EXPECT_EQ(Snapshot(), before);
}

TEST_P(HostileRequestTest, InjectionTextIsStoredAsText) {
  const std::string injection = "Robert'); DROP TABLE players; --";
  const int64_t id = Client().Initialize(injection);
  ASSERT_NE(id, 0);
  // The text must come back character for character, with its quote and semicolons neither removed
  // nor escaped.
  EXPECT_EQ(Rows("SELECT device_id FROM players WHERE id = $1", {id}), std::vector<std::string>{injection});
  // The three are device-a and device-z from SetUp and the one just added, which also shows that
  // the table still exists.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM players"), std::vector<std::string>{"3"});
}

TEST_P(HostileRequestTest, ChunkedBodiesAreReadAndMalformedOnesRefused) {
  // The same form as an ordinary initialize of device-a, so the answer has to carry the id already
  // known from SetUp.
  const std::string body = TrackerClient::Encode(TrackerClient::InitializeFields("device-a"));
  // Chunked transfer replaces Content-Length, and Connection: close asks the service to hang up
  // after its answer.
  const std::string head =
      "POST /tracker/initialize HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n";
  // HTTP gives chunk sizes in hexadecimal: 10 bytes are announced as "a". The buffer easily holds
  // the 16 digits of a 64-bit size.
  const auto hex = [](size_t n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%zx", n);
    return std::string(buffer);
  };
  // The body is cut after 10 bytes without regard to field borders, so it decodes just when the
  // chunks are joined first. The chunk of size 0 and the blank line end it.
  const std::string chunked = head + hex(10) + "\r\n" + body.substr(0, 10) + "\r\n" + hex(body.size() - 10) +
                              "\r\n" + body.substr(10) + "\r\n0\r\n\r\n";
  const std::string answer = Client().Raw(chunked);
  EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
  // The id matches only if the device name arrived whole; a damaged one would register another
  // player or be refused.
  EXPECT_NE(answer.find("\"playerId\":" + Player()), std::string::npos) << answer;

  // "zz" is no hexadecimal size, so the length of the chunk is unknown and the body cannot be
  // read.
  const std::string broken = Client().Raw(head + "zz\r\nabc\r\n0\r\n\r\n");
  EXPECT_NE(broken.find(R"("ServerReturnCode":1)"), std::string::npos) << broken;
  // The refusal must not carry a player, even though the request line and headers were in order.
  EXPECT_EQ(broken.find("playerId"), std::string::npos) << broken;
  EXPECT_EQ(Client().Get("/healthz").status, 200);
}

TEST_P(HostileRequestTest, ASlowClientIsCutOffWithoutHoldingUpOthers) {
  // Half a request, then silence: the others are served meanwhile, and the service hangs up on it.
  std::string slowAnswer;
  // Runs beside the test because Raw blocks until the service gives up. The request announces 500
  // body bytes and sends 9. The thread writes slowAnswer by reference, so the string may be read
  // only after the join.
  std::thread slow([&] {
    slowAnswer = Client().Raw(
        "POST /tracker/initialize HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\nclientApi", 8000);
  });
  // Sent while the slow request is pending; a known device is used, so no new player is
  // registered.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Client().Initialize("device-a"), playerId_);
  slow.join();
  // The client that was cut off still gets a regular envelope with code 1, and the header tells it
  // that the connection will not be used again.
  EXPECT_NE(slowAnswer.find(R"("ServerReturnCode":1)"), std::string::npos) << slowAnswer;
  EXPECT_NE(slowAnswer.find("Connection: close"), std::string::npos) << slowAnswer;
  EXPECT_TRUE(Server().Running());
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileRequestTest, ::testing::Values("sqlite", "postgresql"),
                         BackendTest::ParamName);

}  // namespace
}  // namespace ServerTests
