/*
 * Checks the client's local configuration, the server's answer envelope, the merging of game
 * settings and the rules for the server address. The configuration tests share a clock that reads
 * a field of the fixture, so a test moves time by assigning to it, and they prepare or inspect
 * stored values through Prefs. The remaining tests pass text or a lookup function straight in and
 * need no platform.
 */
#include "tq/ZelTqConfig.h"

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/Prefs.h"
#include "tq/ZelTqGameSettings.h"
#include "tq/ZelTqHelper.h"
#include "tq/ZelTqServerSettings.h"
#include "utils/Json.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {
namespace {

using Engine::Prefs;

// The result of FromCivil is dereferenced unchecked, so the date must be a real one.
ZelTqClock::TimePoint At(int year, int month, int day, int hour, int minute) {
  return *ZelTqClock::FromCivil(year, month, day) + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

class ZelTqConfigTest : public ::testing::Test {
 protected:
  // The clock calls back into this fixture on each reading, so assigning to `now` takes effect at
  // once.
  ZelTqConfigTest() {
    ZelTqClock::SetSource([this] { return now; });
  }
  // The source is static and its function holds a pointer to this fixture, so it must be cleared
  // before the fixture is gone.
  ~ZelTqConfigTest() override { ZelTqClock::SetSource({}); }

  // Ten minutes before midnight, so that a small step forward crosses into the next day.
  ZelTqClock::TimePoint now = At(2026, 3, 1, 23, 50);
  Engine::HeadlessPlatform platform;
};

// The age counts calendar days and not spans of 24 hours: from 23:50 to 00:10 is 20 minutes, yet
// the age becomes 1. The second configuration finds the stored mark, so it is not a first session
// and leaves the launch date as it was.
TEST_F(ZelTqConfigTest, TheFirstRunIsMarkedAndTheUserAgeCountsUtcDays) {
  ZelTqConfig first(1, "k");
  EXPECT_TRUE(first.IsFirstSession());
  EXPECT_TRUE(Prefs::HasKey("tqIsFirstTime"));
  EXPECT_EQ(Prefs::GetString("tqInitialLaunchTime"), "01 March 2026");
  EXPECT_EQ(first.UserAge(), 0);
  now = At(2026, 3, 2, 0, 10);
  EXPECT_EQ(first.UserAge(), 1);
  ZelTqConfig second(1, "k");
  EXPECT_FALSE(second.IsFirstSession());
  EXPECT_EQ(Prefs::GetString("tqInitialLaunchTime"), "01 March 2026");
  now = At(2026, 2, 1, 0, 0);  // the clock went back: not a negative age
  EXPECT_EQ(second.UserAge(), 0);
  // A stored date that cannot be read gives age 0 and not a failure.
  Prefs::SetString("tqInitialLaunchTime", "garbage");
  EXPECT_EQ(second.UserAge(), 0);
}

TEST_F(ZelTqConfigTest, AStoredDeviceIdWinsAndAnUnusableOneIsReplaced) {
  Prefs::SetString("tqDeviceId", "stored-id");
  EXPECT_EQ(ZelTqConfig(1, "k").DeviceId(), "stored-id");
  // An empty id, one with a space and one with a control character count as unusable. The device's
  // own identifier takes their place and is also written back, so the next start finds a usable
  // id.
  for (const char* bad : {"", "has space", "\x01"}) {
    Prefs::SetString("tqDeviceId", bad);
    const std::string id = ZelTqConfig(1, "k").DeviceId();
    EXPECT_EQ(id, platform.systemInfo().DeviceUniqueIdentifier());
    EXPECT_EQ(Prefs::GetString("tqDeviceId"), id);
  }
}

TEST_F(ZelTqConfigTest, TheClientVersionIsTheLeadingDecimal) {
  struct Case {
    const char* text;
    float value;
    bool plain;
  };
  // The number is read up to where the decimal ends, and `plain` tells whether that was the whole
  // text: "0.1.0" gives 0.1 and false, "3." gives 3 and false, and "v1" has no leading number and
  // gives 0.
  for (const Case& c : {Case{"1.12", 1.12f, true}, Case{"2", 2.0f, true}, Case{"0.1.0", 0.1f, false},
                        Case{"1.4-beta", 1.4f, false}, Case{"v1", 0.0f, false}, Case{"", 0.0f, false},
                        Case{"3.", 3.0f, false}}) {
    // Starts as true, so the rows that expect false prove that the parser writes to it.
    bool plain = true;
    EXPECT_EQ(ZelTqConfig::ParseClientVersion(c.text, &plain), c.value) << c.text;
    EXPECT_EQ(plain, c.plain) << c.text;
  }
}

TEST_F(ZelTqConfigTest, TheLimitedAdvertisingIdIsStoredEmptyAndRaisesNothing) {
  ZelTqConfig config(1, "k");
  int raised = 0;
  Engine::Connection counting = ZelTqConfig::AdvertisingIdReceived.Subscribe([&] { ++raised; });
  config.OnAdvertisingIdReceived("00000000-0000-0000-0000-000000000000", false, "");
  EXPECT_TRUE(config.IsAdvertisingIdReceived);
  // An empty string and no value are different here: the answer has arrived and is stored, but it
  // holds no id, so no event is raised. The second call below brings an id and raises one.
  EXPECT_EQ(config.AdvertisingId(), std::optional<std::string>(""));
  EXPECT_EQ(raised, 0);
  config.OnAdvertisingIdReceived("abcd-1234", true, "");
  EXPECT_EQ(config.AdvertisingId(), std::optional<std::string>("abcd-1234"));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(config.GetNonEmptyRefSource(), "Organic");
}

// Success needs an object whose code is the number 0. A missing code is logged as -1, and the text
// "x" is logged as 0 but still fails, so the logged number alone does not tell success from
// failure. "[0]" is valid JSON but not an object, so it yields no result.
TEST(ZelTqHelper, TheEnvelopeSucceedsOnlyWithCodeZero) {
  Engine::LogCapture log;
  ZelkoLog::ZelLog::IsDebugModeOn = true;
  struct Case {
    const char* body;
    bool success;
    bool object;
    const char* logged;  // null: nothing
  };
  const Case cases[] = {
      {R"({"ServerReturnCode":0})", true, true, nullptr},
      {R"({"ServerReturnCode":5})", false, true,
       "Server Error! ServerReturnCode: 5 result[\"ServerReturnCode\"] = 5"},
      {R"({"ServerReturnCode":"x"})", false, true,
       "Server Error! ServerReturnCode: 0 result[\"ServerReturnCode\"] = x"},
      {R"({"other":1})", false, true, "Server Error! ServerReturnCode: -1"},
      {"", false, false, "Server Error! ServerReturnCode: -1"},
      {"[0]", false, false, "Server Error! ServerReturnCode: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // One capture serves the whole loop, so it is emptied to keep an earlier row's line from
    // satisfying this one.
    log.Clear();
    std::optional<ZelkoUtils::JsonObject> result;
    EXPECT_EQ(ZelTqHelper::GetServerResult(c.body, result), c.success);
    EXPECT_EQ(result.has_value(), c.object);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
  ZelkoLog::ZelLog::IsDebugModeOn = false;
}

// Each field has its own rule for a record that omits it: the store id keeps its local value,
// while a missing marketing or subscription switch turns off although it was on locally.
TEST(ZelTqGameSettings, TheReceivedRecordMergesFieldByFieldRule) {
  ZelTqGameSettings local("store-1", true, true, true);
  const auto received = ZelkoUtils::Json::Deserialize(
      R"({"minClientVersion":0,"trackProgress":true,"PersistentProgressEnabled":false,"adjustGiftEvent":"g"})");
  local.CopyFrom(ZelTqGameSettings::FromJson(received.AsObject()));
  EXPECT_EQ(local.AppStoreId(), std::optional<std::string>("store-1"));  // absent: kept
  EXPECT_EQ(local.MinClientVersion(), 0.0f);
  EXPECT_FALSE(local.LegacyMarketingEnabled());  // missing switch: off
  EXPECT_FALSE(local.SubscriptionEnabled());
  EXPECT_TRUE(local.TrackProgress());
  EXPECT_TRUE(local.PersistentProgressEnabled);  // never taken from the backend
  EXPECT_EQ(local.AdjustGiftEventToken(), std::optional<std::string>("g"));
  // A second record is merged over the result of the first, so the minimum version goes from 0 to
  // 1.5.
  local.CopyFrom(
      ZelTqGameSettings::FromJson(ZelkoUtils::Json::Deserialize(R"({"minClientVersion":1.5})").AsObject()));
  EXPECT_EQ(local.MinClientVersion(), 1.5f);
}

TEST(ZelTqServerSettings, TheEnvironmentAndTheUrlRules) {
  // The lookup is passed in as a function, so the test needs no real environment variables.
  const auto settings = ZelTqServerSettings::FromEnvironment([](const char* name) -> const char* {
    if (std::string(name) == "BRAKKOR_SERVER_URL") return "https://tq.example/tracker";
    if (std::string(name) == "BRAKKOR_GAME_ID") return "17";
    if (std::string(name) == "BRAKKOR_SECRET_KEY") return "key";
    return nullptr;
  });
  EXPECT_EQ(settings.url, "https://tq.example/tracker");
  EXPECT_EQ(settings.gameId, 17);
  EXPECT_EQ(settings.secretKey, "key");
  // "x" is not a number, so the game id becomes 0. On the next line a lookup that finds nothing
  // leaves the development address.
  EXPECT_EQ(ZelTqServerSettings::FromEnvironment([](const char*) { return "x"; }).gameId, 0);
  EXPECT_EQ(ZelTqServerSettings::FromEnvironment([](const char*) -> const char* { return nullptr; }).url,
            ZelTqServerSettings::DevelopmentUrl);
  struct Case {
    const char* url;
    bool release;  // plain HTTP allowed only to this machine
    bool ok;
  };
  for (const Case& c :
       {Case{"https://tq.example/tracker", true, true}, Case{"http://127.0.0.1:8420/tracker", true, true},
        Case{"http://localhost/tracker", true, true}, Case{"http://[::1]:9/tracker", true, true},
        Case{"http://tq.example/tracker", true, false}, Case{"http://tq.example/tracker", false, true},
        Case{"ftp://tq.example", false, false}, Case{"https://user:pw@tq.example/", false, false},
        Case{"https://tq.example/t?x=1", false, false}, Case{"https:///tracker", false, false},
        Case{"http://127.0.0.1.evil.example/", true, false}}) {
    EXPECT_EQ(!ZelTqServerSettings::CheckUrl(c.url, !c.release).has_value(), c.ok) << c.url;
  }
}

}  // namespace
}  // namespace ZelkoTQ
