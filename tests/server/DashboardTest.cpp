// The dashboard's figures on both databases, from a small fixture of stored reports whose every figure is
// worked out by hand; and the page itself.
#include <fstream>
#include <map>
#include <sstream>

#include "tests/server/BackendTest.h"

namespace ServerTests {
namespace {

using nlohmann::json;

// Feeds reports through the public endpoints, as a client would, and compares what the stats
// endpoint makes of them. StoreFixture leaves the three player ids in a_, b_ and c_. Send and its
// wrappers check their own answers, so a refused report shows up at its source and not as a wrong
// figure.
class DashboardTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(Client().CreateGame(), 201);
  }

  void Send(const std::string& endpoint, int64_t player, Fields fields) {
    fields.insert(fields.begin(), {"playerId", std::to_string(player)});
    const auto answer = Client().Tracker(endpoint, TrackerClient::With(fields));
    ASSERT_EQ(answer.status, 200) << endpoint << ": " << answer.body;
    if (answer.json.contains("ServerReturnCode")) {
      ASSERT_EQ(answer.Code(), 0) << endpoint << ": " << answer.body;
    }
  }
  void Progress(int64_t player, const json& steps) {
    Send("/updatePlayerProgress", player, {{"progress", steps.dump()}});
  }
  void Sessions(int64_t player, const std::vector<int>& durations) {
    json list = json::array();
    for (size_t i = 0; i < durations.size(); ++i) {
      // The key joins the player id and a number that rises with the position, so keys differ
      // within a list and between players. A second call for the same player would start again at
      // 1700000000 and repeat them.
      list.push_back({{"k", std::to_string(player) + "_" + std::to_string(1700000000 + i)},
                      {"d", durations[i]},
                      {"i", "{}"}});
    }
    Send("/updateSessionData", player, {{"sessionData", json{{"impressionDataList", list}}.dump()}});
  }
  void Performance(const std::string& model, int quality, int initialFps, int finalFps) {
    const auto answer =
        Client().Tracker("/performance", TrackerClient::With({{"deviceModel", model},
                                                              {"deviceOs", "Android 14"},
                                                              {"qualitySetting", std::to_string(quality)},
                                                              {"initialFps", std::to_string(initialFps)},
                                                              {"finalFps", std::to_string(finalFps)}}));
    ASSERT_EQ(answer.Code(), 0) << answer.body;
  }
  void Payment(int64_t player, const std::string& receipt, const std::string& price,
               const std::string& currency) {
    Fields fields = {{"isSubscription", "0"}, {"receipt", receipt}};
    // An empty price means the field is not sent at all, which is not the same as sending an empty
    // one.
    if (!price.empty()) fields.push_back({"price", price});
    fields.push_back({"currency", currency});
    fields.push_back({"userInitiated", "1"});
    Send("/payment", player, fields);
  }

  // A status of 1 stands for a win and 0 for a loss; count is the number of plays merged into the
  // record and seconds their total time.
  static json Step(const std::string& name, int count, int seconds, int status) {
    return {{"stepName", name}, {"stepCount", count}, {"stepDuration", seconds}, {"status", status}};
  }

  // Three players of game 42, and one of game 43 whose reports must not count for 42.
  void StoreFixture() {
    ASSERT_EQ(
        Client()
            .Admin("PUT", "/admin/games/42/abtests/7",
                   R"({"active": true, "groups": [{"group": 0, "weight": 1}, {"group": 1, "weight": 0}]})")
            .status,
        200);
    ASSERT_EQ(
        Client()
            .Admin("PUT", "/admin/games/42/quality", R"({"deviceModel": "Pixel 7", "qualitySetting": 7})")
            .status,
        200);
    a_ = Client().Initialize("device-a");
    b_ = Client().Initialize("device-b");
    c_ = Client().Initialize("device-c");
    ASSERT_TRUE(a_ && b_ && c_);
    // A and B win level 1, C only loses it; A also reaches level 2, loses it twice (one merged record) and
    // wins.
    Progress(a_, {Step("GameStart", 1, 3, 1), Step("L001", 1, 30, 1), Step("L002", 2, 100, 0),
                  Step("L002", 1, 40, 1)});
    // B's loss of 20 s and win of 25 s are separate records of the same level, so B adds two plays
    // but one player.
    Progress(b_, {Step("GameStart", 1, 2, 1), Step("L001", 1, 20, 0), Step("L001", 1, 25, 1)});
    // Names the client never makes are no level.
    Progress(c_, {Step("GameStart", 1, 5, 1), Step("L001", 1, 60, 0), Step("L01x", 1, 9, 1),
                  Step("Lobby", 1, 9, 1)});
    Sessions(a_, {13, 200});
    // The older session report comes in form fields rather than a JSON list, and must count as a
    // session of 95 s beside the others.
    Send("/updateSession", b_,
         {{"duration", "95"},
          {"rewardedWatched", "0"},
          {"interstitialWatched", "0"},
          {"bannerWatched", "0"},
          {"estBannerRevenue", "0"},
          {"estInterstitialRevenue", "0"},
          {"estRewardedRevenue", "0"}});
    Sessions(c_, {700});
    Performance("Pixel 7", 7, 30, 50);
    Performance("Pixel 7", 7, 40, 60);
    Performance("SM-A515F", 3, 60, 58);
    Payment(a_, "test:order-1", "4.99", "EUR");
    Payment(b_, "test:order-2", "0.99", "EUR");
    Payment(c_, "test:order-3", "", "USD");
    Send("/updatePlayerAppsFlyerAttributes", a_,
         {{"conversionData",
           R"({"af_status":"Non-organic","media_source":"video_net","campaign":"spring"})"}});
    Send("/updatePlayerAppsFlyerAttributes", b_, {{"conversionData", R"({"af_status":"Organic"})"}});
    // The A/B test put C in group 0, the only one with a weight; this report moves C to group 1.
    Send("/updatePlayerAbTestAttributes", c_, {{"abTestId", "7"}, {"abTestGroup", "1"}});

    ASSERT_EQ(
        Client().Admin("POST", "/admin/games", R"({"gameId": 43, "secretKey": "other-game-key"})").status,
        201);
    auto fields = TrackerClient::InitializeFields("device-a");
    // The same device registers with game 43, so a count by device across games would go wrong.
    // Only these two fields tell the games apart.
    for (auto& [name, value] : fields) {
      if (name == "gameId") value = "43";
      if (name == "secretKey") value = "other-game-key";
    }
    const auto other = Client().Tracker("/initialize", fields);
    ASSERT_EQ(other.Code(), 0) << other.body;
    Fields progress = TrackerClient::Common(43, "other-game-key");
    progress.push_back({"playerId", std::to_string(other.json["playerId"].get<int64_t>())});
    // Five plays of L001 and a win of L003 would change the level figures of game 42 at once if
    // they were counted there.
    progress.push_back({"progress", json::array({Step("L001", 5, 50, 1), Step("L003", 1, 10, 1)}).dump()});
    ASSERT_EQ(Client().Tracker("/updatePlayerProgress", progress).Code(), 0);
  }

  // A wrong status is recorded but does not stop the test, since ASSERT cannot be used in a
  // function that returns a value.
  json Stats(int gameId = TrackerClient::kGameId) {
    const auto answer = Client().Admin("GET", "/admin/games/" + std::to_string(gameId) + "/stats");
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json;
  }

  int64_t a_ = 0, b_ = 0, c_ = 0;
};

TEST_P(DashboardTest, TheFiguresAreTheStoredReportsOfTheGame) {
  StoreFixture();
  const json stats = Stats();
  EXPECT_EQ(stats["players"], 3);

  EXPECT_EQ(stats["funnel"]["started"], 3);
  // L001 sorted by time is 20, 25, 30, 60, so the median is (25 + 30) / 2 = 27.5 and the win rate
  // 2 / 4. For L002 the merged record counts as 100 / 2 = 50 s, and with the 40 s record the
  // median is 45; one win in three plays rounds to 0.33. L01x and Lobby must not appear.
  EXPECT_EQ(stats["funnel"]["levels"],
            json::parse(R"([{"level": 1, "players": 3, "winners": 2, "plays": 4, "wins": 2, "winRate": 0.5,
                             "medianSeconds": 27.5},
                            {"level": 2, "players": 1, "winners": 1, "plays": 3, "wins": 1, "winRate": 0.33,
                             "medianSeconds": 45.0}])"))
      << "L001: plays of 30, 20, 25 and 60 s; L002: a record of two plays in 100 s and one of 40 s";

  const json& sessions = stats["sessions"];
  EXPECT_EQ(sessions["count"], 4) << "three session entries and one legacy session report";
  EXPECT_EQ(sessions["playSeconds"], 13 + 200 + 95 + 700);
  EXPECT_EQ(sessions["players"], 3);
  // Sorted lengths are 13, 95, 200 and 700, so the median is (95 + 200) / 2.
  EXPECT_EQ(sessions["medianSeconds"], 147.5);
  std::vector<int64_t> lengths;
  for (const auto& bucket : sessions["lengths"]) lengths.push_back(bucket["sessions"].get<int64_t>());
  // Each of the four sessions falls into a bucket of its own, and the two empty buckets are listed
  // with 0 rather than left out.
  EXPECT_EQ(lengths, (std::vector<int64_t>{1, 1, 1, 0, 1, 0}));

  EXPECT_EQ(stats["performance"]["reports"], 3);
  // Frame rates are averaged per model: (30 + 40) / 2 = 35 and (50 + 60) / 2 = 55. The minQuality
  // and maxQuality values come from the reports, while qualitySetting is the rule set for the
  // model, null where none was set.
  EXPECT_EQ(stats["performance"]["models"],
            json::parse(R"([{"deviceModel": "Pixel 7", "reports": 2, "initialFps": 35.0, "finalFps": 55.0,
                             "minQuality": 7, "maxQuality": 7, "qualitySetting": 7},
                            {"deviceModel": "SM-A515F", "reports": 1, "initialFps": 60.0, "finalFps": 58.0,
                             "minQuality": 3, "maxQuality": 3, "qualitySetting": null}])"));

  const json& payments = stats["payments"];
  EXPECT_EQ(payments["count"], 3);
  EXPECT_EQ(payments["payers"], 3);
  EXPECT_EQ(payments["subscriptions"], 0);
  ASSERT_EQ(payments["currencies"].size(), 2u) << payments.dump();
  EXPECT_EQ(payments["currencies"][0]["currency"], "EUR");
  EXPECT_EQ(payments["currencies"][0]["payments"], 2);
  EXPECT_DOUBLE_EQ(payments["currencies"][0]["amount"].get<double>(), 5.98);
  EXPECT_EQ(payments["currencies"][1]["currency"], "USD");
  EXPECT_DOUBLE_EQ(payments["currencies"][1]["amount"].get<double>(), 0.0) << "a payment without a price";

  // A has a media source and campaign, B was reported as organic, and C sent no conversion data,
  // which leaves C unattributed.
  EXPECT_EQ(
      stats["attribution"],
      json::parse(R"({"sources": [{"source": "Organic", "players": 1}, {"source": "video_net", "players": 1}],
                            "campaigns": [{"source": "video_net", "campaign": "spring", "players": 1}],
                            "unattributed": 1})"));

  EXPECT_EQ(stats["abTests"], json::parse(R"([{"testId": 7, "active": true, "groups": [
                                                {"group": 0, "weight": 1, "players": 2},
                                                {"group": 1, "weight": 0, "players": 1}]}])"))
      << "everyone lands in the only weighted group; C's report moved it";

  ASSERT_EQ(stats["daily"].size(), 30u);
  const json& today = stats["daily"].back();
  // 86400000 is the number of milliseconds in a day, so a day is the count of whole UTC days since
  // 1970. The server's own time is used, not the test's.
  EXPECT_EQ(today["day"], stats["serverTime"].get<int64_t>() / 86400000);
  EXPECT_EQ(today["newPlayers"], 3);
  EXPECT_EQ(today["players"], 3);
  EXPECT_EQ(today["activePlayers"], 3);
  EXPECT_EQ(today["sessions"], 4);
  EXPECT_EQ(today["playSeconds"], 1008);
  EXPECT_EQ(stats["daily"][0]["players"], 0);

  std::map<std::string, int> kinds;
  int64_t previous = INT64_MAX;
  for (const auto& report : stats["recent"]) {
    ++kinds[report["kind"].get<std::string>()];
    EXPECT_LE(report["receivedAt"].get<int64_t>(), previous) << "newest first";
    previous = report["receivedAt"].get<int64_t>();
  }
  // Progress is 4 + 3 + 4 = 11 records, including GameStart and the names that are no level;
  // session is the three list entries and the older report.
  EXPECT_EQ(kinds, (std::map<std::string, int>{
                       {"payment", 3}, {"performance", 3}, {"progress", 11}, {"session", 4}}));
}

TEST_P(DashboardTest, DailyFiguresFallOnTheirUtcDayAndPlayersBeforeTheWindowCount) {
  // Rows of earlier days, written as the service would have written them then.
  const int64_t today = Stats()["serverTime"].get<int64_t>() / 86400000;
  const int64_t day = 86400000;
  auto db = Db();
  ASSERT_NE(db, nullptr);
  // Writing the row directly lets the test choose created_at, and the ids as well.
  const auto player = [&](int64_t id, const std::string& device, int64_t createdAt) {
    db->Query("INSERT INTO players (id, game_id, device_id, created_at) VALUES ($1, 42, $2, $3)",
              {id, device, createdAt});
  };
  player(1001, "old", (today - 40) * day + 5);            // before the window
  player(1002, "two-days", (today - 2) * day + day - 1);  // the last millisecond of that day
  player(1003, "yesterday", (today - 1) * day);           // its first millisecond
  // Player 1001 gets a progress step but no session two days ago, so the day must count an active
  // player without a session.
  db->Query(
      "INSERT INTO progress_steps (player_id, step_name, step_count, step_duration, status, received_at) "
      "VALUES (1001, 'L001', 1, 30, 1, $1)",
      {(today - 2) * day + 7});
  db->Query(
      "INSERT INTO legacy_sessions (player_id, duration, rewarded_watched, interstitial_watched, "
      "banner_watched, est_banner_revenue, est_interstitial_revenue, est_rewarded_revenue, received_at) "
      "VALUES (1003, 75, 0, 0, 0, 0, 0, 0, $1)",
      {(today - 1) * day + 10});
  db.reset();

  const json stats = Stats();
  std::map<int64_t, json> byDay;
  for (const auto& entry : stats["daily"]) byDay[entry["day"].get<int64_t>()] = entry;
  ASSERT_EQ(byDay.size(), 30u);
  EXPECT_EQ(byDay.begin()->first, today - 29);
  EXPECT_EQ(byDay[today - 29]["players"], 1) << "the player of 40 days ago counts from the first day on";
  // Player 1002 is active merely by being created that day, at 86399999 ms into it, and 1001
  // through the progress step. The players figure is a running total, here 1001 and 1002.
  EXPECT_EQ(byDay[today - 2], (json{{"day", today - 2},
                                    {"newPlayers", 1},
                                    {"players", 2},
                                    {"activePlayers", 2},
                                    {"sessions", 0},
                                    {"playSeconds", 0}}))
      << "the new player and the old one who played";
  EXPECT_EQ(byDay[today - 1]["newPlayers"], 1);
  // Player 1003 was created and played on the same day and counts once.
  EXPECT_EQ(byDay[today - 1]["activePlayers"], 1);
  EXPECT_EQ(byDay[today - 1]["sessions"], 1);
  EXPECT_EQ(byDay[today - 1]["playSeconds"], 75);
  EXPECT_EQ(byDay[today]["players"], 3);
  EXPECT_EQ(byDay[today]["activePlayers"], 0);
}

TEST_P(DashboardTest, AGameWithoutReportsHasZeroFiguresAndTheGameListCountsPlayers) {
  const json stats = Stats();
  EXPECT_EQ(stats["players"], 0);
  EXPECT_EQ(stats["sessions"]["count"], 0);
  EXPECT_EQ(stats["sessions"]["playSeconds"], 0);
  // No sessions means no median, so null and not 0.
  EXPECT_TRUE(stats["sessions"]["medianSeconds"].is_null());
  EXPECT_EQ(stats["funnel"], json::parse(R"({"started": 0, "levels": []})"));
  EXPECT_EQ(stats["payments"]["count"], 0);
  EXPECT_TRUE(stats["payments"]["currencies"].empty());
  EXPECT_TRUE(stats["abTests"].empty());
  EXPECT_TRUE(stats["recent"].empty());
  EXPECT_EQ(stats["daily"].back()["activePlayers"], 0);

  Client().Initialize("device-a");
  Client().Initialize("device-b");
  ASSERT_EQ(Client().Admin("POST", "/admin/games", R"({"gameId": 7, "secretKey": "k7"})").status, 201);
  const auto games = Client().Admin("GET", "/admin/games");
  ASSERT_EQ(games.status, 200) << games.body;
  // Game 7 was created last but is listed first, so the order goes by id.
  EXPECT_EQ(games.json,
            json::parse(R"({"games": [{"gameId": 7, "players": 0}, {"gameId": 42, "players": 2}]})"));
}

TEST_P(DashboardTest, TheFiguresNeedTheAdminTokenAndAKnownGame) {
  // The first three cases lack a valid token and get 401; the others carry it and get 404, whether
  // the game is unknown, the id is no plain number or the path goes on too long.
  const struct {
    std::string path;
    std::string token;
    int status;
  } cases[] = {
      {"/admin/games/42/stats", "", 401},
      {"/admin/games/42/stats", "wrong-token-0123456789", 401},
      {"/admin/games", "wrong-token-0123456789", 401},
      {"/admin/games/43/stats", ServerProcess::kAdminToken, 404},
      {"/admin/games/0/stats", ServerProcess::kAdminToken, 404},
      {"/admin/games/42%27%20OR%201=1/stats", ServerProcess::kAdminToken, 404},
      {"/admin/games/42/stats/more", ServerProcess::kAdminToken, 404},
  };
  for (const auto& c : cases) {
    const auto answer = Client().Admin("GET", c.path, "", c.token);
    EXPECT_EQ(answer.status, c.status) << c.path;
    EXPECT_TRUE(answer.json.contains("error")) << c.path << ": " << answer.body;
    EXPECT_FALSE(answer.json.contains("players")) << c.path;
  }
}

// Binary mode keeps line endings as they are, so the text can be compared byte for byte. A file
// that cannot be opened gives an empty string, which the caller checks for.
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(BRAKKOR_DASHBOARD_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(DashboardTest, ThePageIsServedAsWrittenWithItsSecurityHeadersAndNoData) {
  const struct {
    std::string path;
    std::string file;
    std::string type;
  } files[] = {
      {"/admin/dashboard", "index.html", "text/html"},
      {"/admin/dashboard.js", "dashboard.js", "text/javascript"},
      {"/admin/dashboard.css", "dashboard.css", "text/css"},
  };
  for (const auto& f : files) {
    const std::string answer =
        Client().Raw("GET " + f.path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const size_t end = answer.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos) << f.path;
    const std::string head = answer.substr(0, end);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // status line begins.
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    EXPECT_NE(head.find("Content-Type: " + f.type + "; charset=utf-8"), std::string::npos) << head;
    EXPECT_NE(head.find("Content-Security-Policy: default-src 'none'; script-src 'self'"), std::string::npos)
        << head;
    EXPECT_NE(head.find("frame-ancestors 'none'"), std::string::npos) << head;
    EXPECT_NE(head.find("X-Content-Type-Options: nosniff"), std::string::npos) << head;
    const std::string source = SourceFile(f.file);
    ASSERT_FALSE(source.empty()) << f.file;
    // The body starts 4 characters past end, after the two line breaks that close the headers.
    EXPECT_EQ(answer.substr(end + 4), source) << f.path << " differs from server/dashboard/" << f.file;
  }
  const auto redirect = Client().Raw("GET /admin/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(redirect.find("Location: /admin/dashboard"), std::string::npos) << redirect;
  const auto data = Client().Get("/admin/games/42");
  EXPECT_EQ(data.status, 401) << "the API beside the page stays closed without the token";
}

// These names are the values BackendTest::SetUp compares with: "postgresql" selects that database,
// and anything else means SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, DashboardTest, ::testing::Values("sqlite", "postgresql"),
                         BackendTest::ParamName);

}  // namespace
}  // namespace ServerTests
