/*
 * Checks what the debug options display and change: build and backend details, edits to the player
 * profile, test events, and the actions that clear the store. Each test first creates a DebugGame
 * and then works through DebugOptions::Current(), comparing the result with the static state of
 * PlayerData, Prefs and ZelTq. The tests that clear the store pass true to DebugGame. One of them
 * ends the game and reopens its folder to see what was really written.
 */
#include "debug/DebugOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ZelAnalyticsController.h"
#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/profile/PlayerData.h"
#include "tests/debug/DebugTestSupport.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqConfig.h"

namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using DebugTest::DebugGame;
using ZelkoDebug::DebugOptions;

TEST(DebugOptionsTest, TheOptionsShowTheBuildTheBackendAndTheProfileAndEditTheProfile) {
  DebugGame game;
  DebugOptions& options = DebugOptions::Current();
  EXPECT_EQ(options.ItemName(), "BrakkorAndroid");
  EXPECT_EQ(options.BuildNumber(), "83");
  EXPECT_EQ(options.BuildParameters(),
            "Is Debug Mode: false\nIs Log Mode: false\nIs Local Mode: false\nIs App Bundle: True");
  EXPECT_EQ(options.BundleVersion(), "1");
  EXPECT_EQ(options.BundleVersionCode(), "1");
  EXPECT_FALSE(options.BundleIdentifier().empty());
  // Has to be read before the next line sets the id. The option looks the id up at every call, so
  // the change shows at once.
  EXPECT_EQ(options.PlayerId(), "Not Initialized yet.");
  ZelkoTQ::ZelTq::PlayerId = 1234;
  EXPECT_EQ(options.PlayerId(), "1234");
  EXPECT_EQ(options.ConnectedServer(), "TQ : " + ZelkoTQ::ZelTq::ZelTqTrackerUrl());
  EXPECT_EQ(options.IsEngineAnalyticsEnabled(), "True");

  PlayerData::SetMoney(PlayerData::ScientificFloat(1500));
  EXPECT_FLOAT_EQ(options.CoinAmount(), 1500.0f);
  options.SetCoinAmount(250.0f);
  EXPECT_EQ(PlayerData::Money(), PlayerData::ScientificFloat(250));
  options.SetCoinAmount(-5.0f);  // refused
  EXPECT_EQ(PlayerData::Money(), PlayerData::ScientificFloat(250));
  PlayerData::SetMoney(PlayerData::ScientificFloat(2.5f, 60));  // beyond a float: the largest one
  EXPECT_FLOAT_EQ(options.CoinAmount(), 3.40282347e38f);

  options.SetLevel(12);
  EXPECT_EQ(PlayerData::PlayerLevel(), 12);
  EXPECT_EQ(options.Level(), 12);
  options.SetPositionInTheLeague(7);
  EXPECT_EQ(PlayerData::LeaderboardPosition(), 7);

  const std::string leagues = options.LeagueData();
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // starts-with test.
  ASSERT_EQ(leagues.rfind("\nLeague Name: ", 0), 0u) << leagues;
  EXPECT_NE(leagues.find("\nTotal Competitors: "), std::string::npos);
  EXPECT_NE(leagues.find("\nMin Progress: "), std::string::npos);
  EXPECT_EQ(leagues.substr(leagues.size() - 1), "\n");
  // The number of leagues is taken from the text itself by counting its labels, so the limits
  // below follow the table. With five leagues, for example, SetLeague(10) must give index 4.
  const int count = [&] {
    int n = 0;
    for (std::size_t at = leagues.find("League Name"); at != std::string::npos;
         at = leagues.find("League Name", at + 1))
      ++n;
    return n;
  }();
  options.SetLeague(1);
  EXPECT_EQ(PlayerData::LeaderboardLeagueIndex(), 1);
  // The table indexes its leagues with it: a league it does not have becomes its last.
  options.SetLeague(count + 5);
  EXPECT_EQ(PlayerData::LeaderboardLeagueIndex(), count - 1);
  // The lower limit works like the upper one: a negative league becomes the first.
  options.SetLeague(-3);
  EXPECT_EQ(PlayerData::LeaderboardLeagueIndex(), 0);

  if (ZelkoTQ::ZelTqConfig* config = ZelkoTQ::ZelTq::Config()) {
    options.SetAbTestId(4);
    options.SetAbTestGroup(2);
    EXPECT_EQ(config->AbTestId, 4);
    EXPECT_EQ(options.AbTestGroup(), 2);
  }
}

TEST(DebugOptionsTest, TheAnalyticsTestEventsCarryTheirParameters) {
  DebugGame game;
  std::vector<std::string> sent;
  // Turns each report into one line: the name, the word "value" if a number came with it, then the
  // parameters in order. As the expected lines lack that word, they also show that no number was
  // sent.
  Engine::Connection listening = ZelkoAnalytics::ZelAnalyticsController::ReportSent.Subscribe(
      [&](const std::string& name, std::optional<float> value,
          const std::optional<ZelkoUtils::JsonObject>& parameters) {
        std::string line = name + (value ? " value" : "");
        if (parameters)
          for (const auto& [key, v] : parameters->Members())
            line += " " + key + "=" + (v.IsString() ? v.AsString() : std::to_string(v.AsInteger()));
        sent.push_back(line);
      });
  DebugOptions::Current().SendStringAndIntParameter();
  DebugOptions::Current().SendOnlyStringParameter();
  EXPECT_EQ(sent, (std::vector<std::string>{"Test Event 1 TestKey1=TestValue1 TestKey2=33",
                                            "Test Event 2 TestKey1=TestValue1 TestKey2=TestValue2"}));
}

// What the store holds on disk once the game has ended.
Engine::StorageImage::Values Stored(const std::string& folder) {
  // A new store on the same folder sees just what reached the disk, so the game must have ended
  // before this is called.
  Engine::KeyValueStore store(std::make_unique<Engine::FileStorageBackend>(folder));
  Engine::StorageImage::Values values;
  for (const char* key : {"tqDeviceId", "Money", "PlayerLevel"})
    if (auto value = store.GetValue(key)) values[key] = *value;
  // The total reveals entries beyond the three keys read above. The cast picks the int
  // alternative, which the test reads back with std::get<int>.
  values["count"] = static_cast<int>(store.Count());
  return values;
}

TEST(DebugOptionsTest, ClearStorageWipesTheStoreKeepsTheDeviceIdAndQuitsWithoutTheGameWritingItBack) {
  DebugGame game(true);
  ASSERT_FALSE(game.folder.empty());
  Engine::Prefs::SetString(ZelkoTQ::ZelTqConfig::StoredDeviceIdKey, "device-7");
  DebugOptions::Current().SetLevel(9);
  PlayerData::SetMoney(PlayerData::ScientificFloat(777));
  game.platform().Step(2);
  // Makes sure there is something to wipe, since otherwise its absence at the end would prove
  // nothing.
  ASSERT_TRUE(Engine::Prefs::HasKey("Money"));

  DebugOptions::Current().ClearStorage();
  EXPECT_TRUE(game.platform().QuitRequested());
  // What the game does until it has quit (its level and money, its quit-time saves) stays in memory.
  DebugOptions::Current().SetLevel(10);
  PlayerData::SetMoney(PlayerData::ScientificFloat(5));
  // Ending the game gives its quit-time saves their chance to write, so the check afterwards
  // covers them too.
  game.End();

  const auto stored = Stored(game.folder);
  // One entry in total means that the device id is all that is left, with money and level gone.
  EXPECT_EQ(std::get<int>(stored.at("count")), 1);
  EXPECT_EQ(std::get<std::string>(stored.at("tqDeviceId")), "device-7");
  EXPECT_TRUE(std::filesystem::exists(game.folder + "/device-id")) << "the platform's device id is kept";
}

TEST(DebugOptionsTest, TheAbTestActionsSendTheirAssignmentAndClearTheStoreOnlyOnSuccess) {
  DebugGame game(true);
  std::vector<std::string> sent;
  // Holds the completion callback, so the test itself decides when the request is answered and
  // whether it succeeded.
  std::function<void(bool)> answer;
  DebugOptions::UpdateAbTestAttributes = [&](int id, int group, std::function<void(bool)> done) {
    sent.push_back(std::to_string(id) + "/" + std::to_string(group));
    answer = std::move(done);
  };
  if (ZelkoTQ::ZelTqConfig* config = ZelkoTQ::ZelTq::Config()) {
    config->AbTestId = 3;
    config->AbTestGroup = 2;
  }
  Engine::Prefs::SetInt("kept", 1);
  DebugOptions::Current().UpdateAbTest();
  ASSERT_TRUE(answer);
  // A failed update must change nothing: no quit is requested and the marker key stays.
  answer(false);
  EXPECT_FALSE(game.platform().QuitRequested());
  EXPECT_TRUE(Engine::Prefs::HasKey("kept"));

  DebugOptions::Current().ClearAbTest();
  // ClearAbTest has put its own callback into answer, so this replies to the second request and
  // not to the first again.
  answer(true);
  EXPECT_TRUE(game.platform().QuitRequested());
  EXPECT_FALSE(Engine::Prefs::HasKey("kept"));
  // Without a config there is no assignment to send, and the first request carries zeros as well.
  const std::string first = ZelkoTQ::ZelTq::Config() ? "3/2" : "0/0";
  EXPECT_EQ(sent, (std::vector<std::string>{first, "0/0"}));
}

}  // namespace
