// Each endpoint's success path on both databases: the answer's members and the exact rows stored.
#include <chrono>
#include <map>
#include <set>

#include "tests/server/BackendTest.h"

namespace ServerTests {
namespace {

using nlohmann::json;

class EndpointTest : public BackendTest {
 protected:
  // Leaves each test with game 42 and one player, device-a. Expected row counts below include that
  // player, so registering another device here would break them.
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(Client().CreateGame(), 201);
    playerId_ = Client().Initialize("device-a");
    ASSERT_NE(playerId_, 0);
  }
  // The id as decimal text, the form it takes both in a request field and in the rows that Rows()
  // returns.
  std::string Player() const { return std::to_string(playerId_); }

  int64_t playerId_ = 0;
};

TEST_P(EndpointTest, InitializeRegistersTheDeviceAndAnswersEveryMember) {
  const auto answer =
      Client().Tracker("/initialize", TrackerClient::InitializeFields("device-b", "SM-A515F"));
  ASSERT_EQ(answer.status, 200) << answer.body;
  ASSERT_EQ(answer.Code(), 0);
  const int64_t id = answer.json["playerId"].get<int64_t>();
  EXPECT_GT(id, 0);
  // From 2^53 on, a JSON reader that keeps numbers in doubles can no longer tell neighbouring ids
  // apart. HostileRequestTest checks the same bound from the other side: a request with player id
  // 2^53 is refused.
  EXPECT_LT(id, int64_t{1} << 53);
  EXPECT_NE(id, playerId_);
  ASSERT_TRUE(answer.json["gameSettings"].is_string());
  // gameSettings is a string holding JSON text, not a nested object, so it takes a second parse to
  // look inside.
  const auto settings = json::parse(answer.json["gameSettings"].get<std::string>());
  EXPECT_EQ(settings["trackProgress"], true);
  EXPECT_EQ(settings["liveTuneEnabled"], true);
  EXPECT_EQ(settings["legacyMarketingEnabled"], false);
  EXPECT_TRUE(settings["appStoreId"].is_null());
  // Also a string. The game has no settings of its own yet, and the answer then carries an empty
  // object rather than leaving the member out.
  EXPECT_EQ(answer.json["settings"], "{}");
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Both sides are milliseconds since the epoch, and a minute of difference is allowed. A
  // serverTime given in seconds would be about a thousand times too small and fail.
  EXPECT_NEAR(static_cast<double>(answer.json["serverTime"].get<int64_t>()), static_cast<double>(now),
              60000.0);
  // With no test and no quality setting configured, the members must be missing altogether; a null
  // value would fail these checks too.
  EXPECT_FALSE(answer.json.contains("abTestId"));
  EXPECT_FALSE(answer.json.contains("abTestGroup"));
  EXPECT_FALSE(answer.json.contains("qualitySetting"));

  EXPECT_EQ(Rows("SELECT game_id, device_id FROM players WHERE id = $1", {id}),
            std::vector<std::string>{"42|device-b"});
  EXPECT_EQ(Rows("SELECT platform, environment, user_age, lang, device_model, device_os, client_version "
                 "FROM devices WHERE player_id = $1",
                 {id}),
            std::vector<std::string>{"2|3|3|English|SM-A515F|Android OS 14 / API-34|1.12"});
  // No advertiserId was sent, and that must leave no row at all rather than one with an empty id.
  EXPECT_TRUE(Rows("SELECT 1 FROM advertiser_ids").empty());
}

TEST_P(EndpointTest, APlayerIdIsStablePerDeviceAcrossRequestsAndRestarts) {
  EXPECT_EQ(Client().Initialize("device-a"), playerId_);
  // A new process has nothing in memory, so the same id after this point can only come from the
  // database.
  Server().Stop();
  auto& again = StartServer();
  EXPECT_EQ(TrackerClient(again.Port()).Initialize("device-a"), playerId_);
  // Three initialize calls across two processes must still leave the single row made in SetUp.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM players"), std::vector<std::string>{"1"});
}

TEST_P(EndpointTest, InitializeStoresTheAdvertiserIdAndAnswersTheModelsQuality) {
  ASSERT_EQ(Client()
                .Admin("PUT", "/admin/games/42/quality", R"({"deviceModel": "Pixel 7", "qualitySetting": 7})")
                .status,
            200);
  // The default model of InitializeFields has to be the Pixel 7 configured above, or the quality
  // check below finds nothing. The advertiser id is appended once, as a form with a repeated field
  // is refused.
  auto fields = TrackerClient::InitializeFields("device-a");
  fields.emplace_back("advertiserId", "38400000-8cf0-11bd-b23e-10b96e40000d");
  const auto answer = Client().Tracker("/initialize", fields);
  ASSERT_EQ(answer.Code(), 0) << answer.body;
  EXPECT_EQ(answer.json["qualitySetting"], 7);
  EXPECT_EQ(Rows("SELECT player_id, advertiser_id FROM advertiser_ids"),
            std::vector<std::string>{Player() + "|38400000-8cf0-11bd-b23e-10b96e40000d"});
  // No quality is configured for this model, so the member is left out instead of answered with a
  // default.
  EXPECT_FALSE(Client()
                   .Tracker("/initialize", TrackerClient::InitializeFields("d2", "Other"))
                   .json.contains("qualitySetting"));
}

TEST_P(EndpointTest, RemoteSettingsComeFromTheGameWithTheGroupsOverrides) {
  ASSERT_EQ(
      Client()
          .Admin("PUT", "/admin/games/42", R"({"settings": {"idfaAuthorizationInterval": 3, "x": "base"}})")
          .status,
      200);
  // Comparing parsed values keeps the check independent of member order and spacing in the
  // settings text.
  EXPECT_EQ(json::parse(Client()
                            .Tracker("/initialize", TrackerClient::InitializeFields("device-a"))
                            .json["settings"]
                            .get<std::string>()),
            json::parse(R"({"idfaAuthorizationInterval": 3, "x": "base"})"));
  // One group only, so every new player lands in it.
  ASSERT_EQ(
      Client()
          .Admin("PUT", "/admin/games/42/abtests/5",
                 R"({"active": true, "groups": [{"group": 2, "weight": 1, "settings": {"x": "group"}}]})")
          .status,
      200);
  // A new device is used because the assignment is made when a player is registered under an
  // active test. The group's x replaces the game's "base", while idfaAuthorizationInterval, which
  // the group does not name, stays 3.
  const auto answer = Client().Tracker("/initialize", TrackerClient::InitializeFields("device-new"));
  EXPECT_EQ(answer.json["abTestId"], 5);
  EXPECT_EQ(answer.json["abTestGroup"], 2);
  EXPECT_EQ(json::parse(answer.json["settings"].get<std::string>()),
            json::parse(R"({"idfaAuthorizationInterval": 3, "x": "group"})"));
}

TEST_P(EndpointTest, AbAssignmentIsStickyAndTheReportReplacesIt) {
  ASSERT_EQ(
      Client()
          .Admin("PUT", "/admin/games/42/abtests/9",
                 R"({"active": true, "groups": [{"group": 0, "weight": 1}, {"group": 1, "weight": 1}]})")
          .status,
      200);
  std::map<std::string, int> groupOf;
  std::set<int> seen;
  for (int i = 0; i < 24; ++i) {
    const std::string device = "ab-" + std::to_string(i);
    const auto answer = Client().Tracker("/initialize", TrackerClient::InitializeFields(device));
    ASSERT_EQ(answer.json["abTestId"], 9) << answer.body;
    groupOf[device] = answer.json["abTestGroup"].get<int>();
    seen.insert(groupOf[device]);
  }
  // If the picks behaved like coin tosses, 24 players would share one group about once in 8
  // million runs (2 / 2^24), so this does not fail by chance in practice.
  EXPECT_EQ(seen, (std::set<int>{0, 1})) << "24 players all fell into one of two equal groups";
  // Changing the weights does not move players already assigned.
  ASSERT_EQ(
      Client()
          .Admin("PUT", "/admin/games/42/abtests/9",
                 R"({"active": true, "groups": [{"group": 0, "weight": 0}, {"group": 1, "weight": 1}]})")
          .status,
      200);
  // Group 0 now has weight 0, so a fresh pick would put everybody in group 1. The players still
  // answered with 0 show that the stored assignment is used and not computed again.
  for (const auto& [device, group] : groupOf) {
    EXPECT_EQ(Client().Tracker("/initialize", TrackerClient::InitializeFields(device)).json["abTestGroup"],
              group);
  }
  const int64_t id = Client().Initialize("ab-0");
  // Test 11 was never configured here: the client's report is taken as it is, and later answers
  // follow it although test 9 is still active.
  const auto report = Client().Tracker(
      "/updatePlayerAbTestAttributes",
      TrackerClient::With({{"playerId", std::to_string(id)}, {"abTestId", "11"}, {"abTestGroup", "3"}}));
  EXPECT_EQ(report.status, 200) << report.body;
  const auto after = Client().Tracker("/initialize", TrackerClient::InitializeFields("ab-0"));
  EXPECT_EQ(after.json["abTestId"], 11);
  EXPECT_EQ(after.json["abTestGroup"], 3);
  // Exactly one row means the report overwrote the assignment to test 9; a second row beside it
  // would fail.
  EXPECT_EQ(Rows("SELECT test_id, group_id FROM ab_assignments WHERE player_id = $1", {id}),
            std::vector<std::string>{"11|3"});
}

TEST_P(EndpointTest, SessionDataStoresEntriesAndImpressionsOnceAndConfirmsKeys) {
  // A session key is the player id, an underscore and a number. The confirmation further down
  // sends no playerId field, so the keys themselves have to name the player.
  const std::string key1 = Player() + "_1700000000";
  const std::string key2 = Player() + "_1700000030";
  // nlohmann turns a brace list into an object when each element is a pair starting with a string,
  // and into an array otherwise, so the number of brace levels matters here. The first impression
  // covers null members and a network named by the text "NaN".
  const json impressions = {{"impressionDataList",
                             {{{"g", nullptr}, {"n", "NaN"}, {"f", nullptr}, {"c", 2}, {"r", 0.0}},
                              {{"g", "main"}, {"n", "net"}, {"f", "BANNER"}, {"c", 1}, {"r", 0.25}}}}};
  // The "i" member holds JSON as text inside the outer JSON, hence the dump() of the impressions;
  // "{}" stands for an entry without any.
  const json data = {
      {"impressionDataList",
       {{{"k", key1}, {"d", 13}, {"i", "{}"}}, {{"k", key2}, {"d", 30}, {"i", impressions.dump()}}}}};
  const auto fields = TrackerClient::With({{"playerId", Player()}, {"sessionData", data.dump()}});
  const auto answer = Client().Tracker("/updateSessionData", fields);
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.Code(), 0);
  // The client sends the same entries again when an answer was lost: nothing is stored twice.
  EXPECT_EQ(Client().Tracker("/updateSessionData", fields).status, 200);
  // The same key with another duration is another report and is kept.
  const json other = {{"impressionDataList", {{{"k", key1}, {"d", 14}, {"i", "{}"}}}}};
  EXPECT_EQ(Client()
                .Tracker("/updateSessionData",
                         TrackerClient::With({{"playerId", Player()}, {"sessionData", other.dump()}}))
                .status,
            200);
  // An entry counts as a repeat when both key and duration match. The three reports carried five
  // entries, and three distinct pairs remain: key1 with 13, key2 with 30, key1 with 14. All start
  // out unconfirmed.
  EXPECT_EQ(Rows("SELECT entry_key, duration, confirmed FROM sessions ORDER BY id"),
            (std::vector<std::string>{key1 + "|13|0", key2 + "|30|0", key1 + "|14|0"}));
  // Null members become SQL NULL while the text "NaN" stays text. Two rows, both under key2, also
  // show that the repeated request did not add its impressions again.
  EXPECT_EQ(Rows("SELECT s.entry_key, i.ad_group_type, i.ad_network, i.ad_unit_format, i.watch_count "
                 "FROM impressions i JOIN sessions s ON s.id = i.session_id ORDER BY i.id"),
            (std::vector<std::string>{key2 + "|NULL|NaN|NULL|2", key2 + "|main|net|BANNER|1"}));
  // The revenue is a floating-point column, so it is matched by a range around 0.25 instead of by
  // its printed form; the other impression, with 0.0, falls outside.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM impressions WHERE revenue > 0.24 AND revenue < 0.26"),
            std::vector<std::string>{"1"});

  const auto confirm =
      Client().Tracker("/updateSessionDataSuccess", TrackerClient::With({{"keys", key1 + "," + key2}}));
  EXPECT_EQ(confirm.status, 200) << confirm.body;
  // Two keys confirm three rows, because key1 was stored with two durations and confirmation goes
  // by key alone.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM sessions WHERE confirmed = 1"), std::vector<std::string>{"3"});
}

TEST_P(EndpointTest, ABacklogOfSessionEntriesGoesInOneRequest) {
  // A client that was offline for a while sends hundreds of entries at once: well past 8 KiB of form.
  json list = json::array();
  // 400 stays below the limit on entries, as HostileRequestTest has 1001 refused. The keys lie 30
  // apart and so are distinct; equal ones would be dropped as repeats and lower the count.
  for (int i = 0; i < 400; ++i)
    list.push_back({{"k", Player() + "_" + std::to_string(1700000000 + 30 * i)}, {"d", 30}, {"i", "{}"}});
  const json data = {{"impressionDataList", list}};
  const auto answer = Client().Tracker(
      "/updateSessionData", TrackerClient::With({{"playerId", Player()}, {"sessionData", data.dump()}}));
  EXPECT_EQ(answer.status, 200) << answer.body;
  // The sum is 400 entries of 30 each, 12000, so a lost or doubled entry shows in both numbers.
  EXPECT_EQ(Rows("SELECT COUNT(*), SUM(duration) FROM sessions"), std::vector<std::string>{"400|12000"});
}

TEST_P(EndpointTest, LegacySessionReportIsStored) {
  // Within the three watch counts (1, 2, 3) and within the three revenues (0, 1, 2) each value
  // differs, so two columns swapped inside either group would show in the row below.
  const auto answer = Client().Tracker("/updateSession", TrackerClient::With({{"playerId", Player()},
                                                                              {"duration", "95"},
                                                                              {"rewardedWatched", "1"},
                                                                              {"interstitialWatched", "2"},
                                                                              {"bannerWatched", "3"},
                                                                              {"estBannerRevenue", "0"},
                                                                              {"estInterstitialRevenue", "1"},
                                                                              {"estRewardedRevenue", "2"}}));
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(Rows("SELECT player_id, duration, rewarded_watched, interstitial_watched, banner_watched, "
                 "est_banner_revenue, est_interstitial_revenue, est_rewarded_revenue FROM legacy_sessions"),
            std::vector<std::string>{Player() + "|95|1|2|3|0|1|2"});
}

TEST_P(EndpointTest, ProgressStepsAreStored) {
  // The two steps differ in each member, and both permitted status values, 1 and 0, occur.
  const std::string progress = R"([{"stepName":"GameStart","stepCount":1,"stepDuration":4,"status":1},)"
                               R"({"stepName":"L003","stepCount":2,"stepDuration":61,"status":0}])";
  const auto answer = Client().Tracker("/updatePlayerProgress",
                                       TrackerClient::With({{"playerId", Player()}, {"progress", progress}}));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.Code(), 0) << answer.body;
  EXPECT_EQ(
      Rows("SELECT player_id, step_name, step_count, step_duration, status FROM progress_steps ORDER BY id"),
      (std::vector<std::string>{Player() + "|GameStart|1|4|1", Player() + "|L003|2|61|0"}));
  // An empty list is a valid report with nothing to store, not an error.
  EXPECT_EQ(
      Client()
          .Tracker("/updatePlayerProgress", TrackerClient::With({{"playerId", Player()}, {"progress", "[]"}}))
          .Code(),
      0);
}

TEST_P(EndpointTest, PerformanceReportIsStored) {
  // This report carries no playerId, so its row is tied to the game alone. An initialFps of -1 is
  // accepted and stored unchanged.
  const auto answer = Client().Tracker("/performance", TrackerClient::With({{"deviceModel", "Pixel 7"},
                                                                            {"deviceOs", "Android 14"},
                                                                            {"qualitySetting", "8"},
                                                                            {"initialFps", "-1"},
                                                                            {"finalFps", "47"}}));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.Code(), 0) << answer.body;
  EXPECT_EQ(Rows("SELECT game_id, device_model, device_os, quality_setting, initial_fps, final_fps "
                 "FROM performance_reports"),
            std::vector<std::string>{"42|Pixel 7|Android 14|8|-1|47"});
}

TEST_P(EndpointTest, PaymentsAcceptOnlyTestReceiptsAndKeepNoReceiptText) {
  // price and currency are sent just when extra holds them, which lets the test tell an absent
  // field from an empty one.
  const auto pay = [&](const std::string& player, const std::string& receipt, Fields extra) {
    Fields fields = {{"playerId", player}, {"isSubscription", "0"}, {"receipt", receipt}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    fields.emplace_back("userInitiated", "1");
    return Client().Tracker("/payment", TrackerClient::With(fields));
  };
  const auto accepted = pay(Player(), "test:order-1", {{"price", "4.99"}, {"currency", "EUR"}});
  EXPECT_EQ(accepted.status, 200);
  ASSERT_EQ(accepted.Code(), 0) << accepted.body;
  // Kept as a JSON value, so the comparison with the retry's answer does not depend on the type of
  // the id.
  const auto paymentId = accepted.json["paymentId"];
  // A retry of the same purchase is answered as before and stored once.
  EXPECT_EQ(pay(Player(), "test:order-1", {{"price", "4.99"}, {"currency", "EUR"}}).json["paymentId"],
            paymentId);
  // Without a price and with an empty currency.
  EXPECT_EQ(pay(Player(), "test:order-2", {{"currency", ""}}).Code(), 0);

  // The refusal travels in the envelope: the HTTP status stays 200 and the code is positive, which
  // the client takes as final and does not retry.
  const auto real = pay(Player(), "MIIT8wYJKoZIhvcNAQcCoIIT5DCCE+ACAQEx", {});
  EXPECT_EQ(real.status, 200);
  EXPECT_GT(real.Code(), 0) << "a receipt of another form is rejected for good";
  const int64_t other = Client().Initialize("device-other");
  // Receipts are unique across players, so another player's use of one already stored is refused
  // and not treated as a retry.
  EXPECT_GT(pay(std::to_string(other), "test:order-1", {}).Code(), 0) << "a receipt is one player's";

  // Five calls leave two rows: the retry and both refused payments add none. In the second row the
  // missing price is NULL, while the empty currency is stored as empty text, the gap between two
  // bars.
  EXPECT_EQ(
      Rows("SELECT player_id, is_subscription, price, currency, user_initiated FROM payments ORDER BY id"),
      (std::vector<std::string>{Player() + "|0|4.99|EUR|1", Player() + "|0|NULL||1"}));
  // Both accepted receipts contain "order", so a receipt stored in readable form would be caught
  // here.
  for (const auto& row : Rows("SELECT receipt_hash FROM payments"))
    EXPECT_EQ(row.find("order"), std::string::npos);
}

TEST_P(EndpointTest, AttributionDerivesTheFourRefValues) {
  const json conversion = {{"af_status", "Non-organic"},
                           {"media_source", "video_net"},
                           {"campaign", "spring"},
                           {"adset", "set-4"},
                           {"ad", "clip-9"},
                           {"appsFlyerId", "x1"}};
  const auto answer =
      Client().Tracker("/updatePlayerAppsFlyerAttributes",
                       TrackerClient::With({{"playerId", Player()}, {"conversionData", conversion.dump()}}));
  ASSERT_EQ(answer.Code(), 0) << answer.body;
  // media_source, campaign, adset and ad become the four values in that order. media_source wins
  // over af_status, which is present as well, and a member the mapping does not use, such as
  // appsFlyerId, does no harm.
  EXPECT_EQ(answer.json["refSource"], "video_net");
  EXPECT_EQ(answer.json["refCampaign"], "spring");
  EXPECT_EQ(answer.json["refAdGroup"], "set-4");
  EXPECT_EQ(answer.json["refCreative"], "clip-9");
  EXPECT_EQ(Rows("SELECT player_id, ref_source, ref_campaign, ref_ad_group, ref_creative FROM attributions"),
            std::vector<std::string>{Player() + "|video_net|spring|set-4|clip-9"});

  const auto organic = Client().Tracker(
      "/updatePlayerAppsFlyerAttributes",
      TrackerClient::With({{"playerId", Player()}, {"conversionData", R"({"af_status":"Organic"})"}}));
  // Without a media_source, refSource falls back to the af_status text.
  EXPECT_EQ(organic.json["refSource"], "Organic");
  EXPECT_FALSE(organic.json.contains("refCampaign"))
      << "an absent value is left out, so the client keeps its own";
}

TEST_P(EndpointTest, PushTokenAndAdvertiserIdAreStored) {
  EXPECT_EQ(Client()
                .Tracker("/updatePlayerPushAttributes",
                         TrackerClient::With({{"playerId", Player()}, {"pushToken", "tok:abc"}}))
                .Code(),
            0);
  // Checked by status and not by code: this report is one of those whose refusals
  // HostileRequestTest expects as 400 instead of 200 with a code.
  EXPECT_EQ(Client()
                .Tracker("/updatePlayerAdvertiserId",
                         TrackerClient::With({{"playerId", Player()}, {"advertiserId", "aaaa-bbbb"}}))
                .status,
            200);
  EXPECT_EQ(Rows("SELECT player_id, push_token FROM push_tokens"),
            std::vector<std::string>{Player() + "|tok:abc"});
  // SetUp's initialize sent no advertiser id, so this single row can only come from the report.
  EXPECT_EQ(Rows("SELECT player_id, advertiser_id FROM advertiser_ids"),
            std::vector<std::string>{Player() + "|aaaa-bbbb"});
}

INSTANTIATE_TEST_SUITE_P(Backends, EndpointTest, ::testing::Values("sqlite", "postgresql"),
                         BackendTest::ParamName);

}  // namespace
}  // namespace ServerTests
