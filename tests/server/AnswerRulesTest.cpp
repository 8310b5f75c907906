// How each endpoint answers, judged the way its client judges: by the envelope's code, or by the HTTP
// status alone (where a rejection must not be a 200).
#include <sys/wait.h>

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "tests/server/BackendTest.h"

namespace ServerTests {
namespace {

// One request that its endpoint accepts, together with what the refusals must look like. The table
// drives a single test, so a new endpoint needs only a new entry here.
struct Endpoint {
  std::string path;
  bool byStatus;  // the client looks at the HTTP status only
  bool hasPlayer;
  Fields fields;  // after the common three; "{player}" stands for the test's player id
};

// Entries are sent in this order to the same service, so /updateSessionDataSuccess names the key
// that /updateSessionData has just sent, "{player}_1".
std::vector<Endpoint> Endpoints() {
  return {
      {"/initialize",
       false,
       false,
       {{"platform", "2"},
        {"environment", "3"},
        {"deviceId", "device-a"},
        {"userAge", "0"},
        {"lang", "English"},
        {"deviceModel", "M"},
        {"deviceOs", "O"},
        {"clientVersion", "1.0"}}},
      {"/updateSession",
       true,
       true,
       {{"playerId", "{player}"},
        {"duration", "5"},
        {"rewardedWatched", "0"},
        {"interstitialWatched", "0"},
        {"bannerWatched", "0"},
        {"estBannerRevenue", "0"},
        {"estInterstitialRevenue", "0"},
        {"estRewardedRevenue", "0"}}},
      {"/updateSessionData",
       true,
       true,
       {{"playerId", "{player}"},
        {"sessionData", R"({"impressionDataList":[{"k":"{player}_1","d":5,"i":"{}"}]})"}}},
      {"/updateSessionDataSuccess", true, false, {{"keys", "{player}_1"}}},
      {"/updatePlayerProgress",
       false,
       true,
       {{"playerId", "{player}"},
        {"progress", R"([{"stepName":"L001","stepCount":1,"stepDuration":3,"status":1}])"}}},
      {"/performance",
       false,
       false,
       {{"deviceModel", "M"},
        {"deviceOs", "O"},
        {"qualitySetting", "9"},
        {"initialFps", "50"},
        {"finalFps", "58"}}},
      {"/payment",
       false,
       true,
       {{"playerId", "{player}"},
        {"isSubscription", "1"},
        {"receipt", "test:sub-1"},
        {"userInitiated", "0"}}},
      {"/updatePlayerAppsFlyerAttributes", false, true, {{"playerId", "{player}"}, {"conversionData", "{}"}}},
      {"/updatePlayerPushAttributes", false, true, {{"playerId", "{player}"}, {"pushToken", "t"}}},
      {"/updatePlayerAbTestAttributes",
       true,
       true,
       {{"playerId", "{player}"}, {"abTestId", "1"}, {"abTestGroup", "0"}}},
      {"/updatePlayerAdvertiserId", true, true, {{"playerId", "{player}"}, {"advertiserId", "a-1"}}},
  };
}

// Works on copies, so the table's placeholders stay intact and can be filled again with a
// different id. With player 17, "{player}_1" becomes "17_1", also inside the JSON of sessionData.
Fields Resolve(const Fields& fields, const std::string& player) {
  Fields out;
  for (auto [name, value] : fields) {
    // Each round searches from the start again, so it ends only because the id put in does not
    // contain "{player}" itself; 8 is the length of that placeholder.
    for (size_t at = value.find("{player}"); at != std::string::npos; at = value.find("{player}")) {
      value.replace(at, 8, player);
    }
    out.emplace_back(name, value);
  }
  return out;
}

class AnswerRulesTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // FAIL and GTEST_SKIP return from the base SetUp only, so without this check the code would go
    // on with no running service.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(Client().CreateGame(), 201);
    player_ = std::to_string(Client().Initialize("device-a"));
  }
  std::string player_;
};

// Each endpoint gets a valid request, then one with a wrong key, one with an extra field and,
// where it takes a player, one for an unknown id. The envelope codes are 0, 2, 1 and 3 for either
// kind of endpoint; byStatus changes only the HTTP status, such as 403 instead of 200 for the
// wrong key.
TEST_P(AnswerRulesTest, EveryEndpointAcceptsRejectsAndRefusesStrangersByItsClientsRule) {
  for (const auto& e : Endpoints()) {
    const Fields own = Resolve(e.fields, player_);
    Fields body = TrackerClient::Common();
    body.insert(body.end(), own.begin(), own.end());
    const auto ok = Client().Tracker(e.path, body);
    EXPECT_EQ(ok.status, 200) << e.path << ": " << ok.body;
    EXPECT_EQ(ok.Code(), 0) << e.path << ": " << ok.body;

    Fields wrong = TrackerClient::Common(TrackerClient::kGameId, "not-the-key");
    wrong.insert(wrong.end(), own.begin(), own.end());
    const auto refused = Client().Tracker(e.path, wrong);
    EXPECT_EQ(refused.status, e.byStatus ? 403 : 200) << e.path;
    EXPECT_EQ(refused.Code(), 2) << e.path;

    Fields malformed = body;
    malformed.emplace_back("unexpected", "1");
    const auto bad = Client().Tracker(e.path, malformed);
    EXPECT_EQ(bad.status, e.byStatus ? 400 : 200) << e.path;
    EXPECT_EQ(bad.Code(), 1) << e.path;

    if (e.hasPlayer) {
      Fields stranger = TrackerClient::Common();
      // The same fields with another id, so the player is the only difference from the accepted
      // request.
      const Fields other = Resolve(e.fields, "4503599627370495");
      stranger.insert(stranger.end(), other.begin(), other.end());
      const auto unknown = Client().Tracker(e.path, stranger);
      EXPECT_EQ(unknown.status, e.byStatus ? 404 : 200) << e.path;
      EXPECT_EQ(unknown.Code(), 3) << e.path;
    }
  }
}

TEST_P(AnswerRulesTest, CrossOriginPostsFromConfiguredOriginsOnly) {
  Server().Stop();
  auto& server = StartServer({"--cors-origin", "https://play.example"});
  // Client() would go to the first process, which is stopped, so the client is built from the new
  // server's own port.
  httplib::Client client("127.0.0.1", server.Port());
  const std::string body = TrackerClient::Encode(TrackerClient::InitializeFields("device-a"));
  auto allowed = client.Post("/tracker/initialize", {{"Origin", "https://play.example"}}, body,
                             "application/x-www-form-urlencoded");
  // httplib returns a null result when no answer arrives, so this must hold before allowed is
  // dereferenced.
  ASSERT_TRUE(allowed);
  EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
  auto other = client.Post("/tracker/initialize", {{"Origin", "https://evil.example"}}, body,
                           "application/x-www-form-urlencoded");
  // The post itself must still be answered; only the header that lets a browser page read the
  // answer is left out.
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

TEST_P(AnswerRulesTest, APerAddressRateLimitAnswers429WithARetryableCode) {
  Server().Stop();
  // A refill of one request per 100 s: a slow machine cannot earn a fourth request during the test.
  auto& server = StartServer({"--rate-limit", "0.01", "--rate-burst", "3"});
  TrackerClient client(server.Port());
  std::vector<int> statuses;
  // The burst of 3 covers the first three requests; the other three are refused, so exactly three
  // 200s remain.
  for (int i = 0; i < 6; ++i)
    statuses.push_back(client.Tracker("/initialize", TrackerClient::InitializeFields("d")).status);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 3);
  const auto limited = client.Tracker("/initialize", TrackerClient::InitializeFields("d"));
  EXPECT_EQ(limited.status, 429);
  // The envelope code -1 is the same as for a storage failure, so clients can try again later.
  EXPECT_EQ(limited.Code(), -1);
  EXPECT_EQ(client.Get("/healthz").status, 200) << "health checks are not limited";
}

TEST_P(AnswerRulesTest, TheServiceReconnectsWhenItsDatabaseSessionsAreCut) {
  if (GetParam() != "postgresql") GTEST_SKIP() << "SQLite has no sessions to cut";
  auto db = Db();
  const auto cut = db->Query(
      "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = current_database() "
      "AND pid <> pg_backend_pid()",
      {});
  // Zero would mean no session was cut, and the requests below would prove nothing. The query
  // leaves out its own backend, since ending that would lose the result.
  ASSERT_NE(cut[0][0], "0");
  for (int i = 0; i < 8; ++i) {
    const auto answer = Client().Tracker("/initialize", TrackerClient::InitializeFields("device-a"));
    EXPECT_EQ(answer.Code(), 0) << answer.body;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, AnswerRulesTest, ::testing::Values("sqlite", "postgresql"),
                         BackendTest::ParamName);

// A storage failure is the one transient answer: -1, with 503 so status-only clients retry too.
TEST(StorageFailureTest, ALockedDatabaseAnswersTransientFailures) {
  const auto dir = std::filesystem::temp_directory_path() / "brakkor-server-tests" /
                   ("locked-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string url = "sqlite:" + (dir / "server.db").string();
  ServerProcess server(url);
  ASSERT_TRUE(server.Start()) << server.Log();
  TrackerClient client(server.Port());
  ASSERT_EQ(client.CreateGame(), 201);
  const std::string player = std::to_string(client.Initialize("device-a"));

  std::string error;
  // This second connection, opened inside the test process, holds a transaction open while the
  // service tries to write to the same file.
  auto lock = Server::Database::Open(url, error);
  ASSERT_NE(lock, nullptr) << error;
  lock->Begin();
  TrackerClient::Answer progress;
  TrackerClient::Answer sessions;
  // Both requests run at the same time and are joined before the ROLLBACK, so neither can succeed
  // merely because the lock was released early. The joins also make it valid to read the two
  // answers here.
  std::thread a([&] {
    progress = client.Tracker("/updatePlayerProgress",
                              TrackerClient::With({{"playerId", player}, {"progress", "[]"}}));
  });
  std::thread b([&] {
    sessions = client.Tracker(
        "/updateSessionData",
        TrackerClient::With({{"playerId", player}, {"sessionData", R"({"impressionDataList":[]})"}}));
  });
  a.join();
  b.join();
  lock->Execute("ROLLBACK");
  EXPECT_EQ(progress.status, 503);
  EXPECT_EQ(progress.Code(), -1);
  EXPECT_EQ(sessions.status, 503);
  EXPECT_EQ(sessions.Code(), -1);
  // Once the database is free again the same request succeeds.
  EXPECT_EQ(
      client.Tracker("/updatePlayerProgress", TrackerClient::With({{"playerId", player}, {"progress", "[]"}}))
          .Code(),
      0);
  server.Stop();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ServerTests
