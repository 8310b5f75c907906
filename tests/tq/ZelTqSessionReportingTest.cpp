/*
 * Checks how play time and watched ads become session entries, and that an entry is stored by the
 * service once. Game time moves in steps of 0.1 s: an entry arises after 30 s of play or when the
 * app pauses or loses focus, waits in Prefs, goes out in a data request and is cleared after a
 * confirmation request. The fixture reads both the requests and the service's stored sessions, so
 * a test can compare the two ends. Legacy mode takes a different path, with one plain report per
 * stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/tq/support/RealService.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqIDFAController.h"
#include "tq/ZelTqSessionReporting.h"

namespace TqTest {
namespace {

using Engine::Prefs;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqSessionReporting;
using ZelkoUtils::Models::AdFormat;
using Pairs = std::vector<std::pair<std::string, std::string>>;
constexpr const char* DataPath = "/updateSessionData";
constexpr const char* SuccessPath = "/updateSessionDataSuccess";

class SessionReporting : public RealService {
 protected:
  // Data requests only (the confirmation's path starts alike).
  std::vector<Pairs> DataSent() {
    // A confirmation carries a keys field instead of sessionData, so the name test drops it; the
    // size test keeps the index valid.
    std::vector<Pairs> sent;
    for (const Pairs& request : Sent(DataPath))
      if (request.size() > 4 && request[4].first == "sessionData") sent.push_back(request);
    return sent;
  }
  // The fifth form field is itself JSON text. at() throws on a shorter request, so pass requests
  // that came from DataSent.
  static nlohmann::json Entries(const Pairs& request) {
    return nlohmann::json::parse(request.at(4).second)["impressionDataList"];
  }
  std::vector<int> StoredDurations() {
    std::vector<int> durations;
    for (const auto& session : Stored(ZelTq::PlayerId).value("sessions", nlohmann::json::array()))
      durations.push_back(session["duration"].get<int>());
    return durations;
  }
  // Both halves of the hand-over must be done: no entry waiting to be accepted and no key waiting
  // to be confirmed. A key never written counts as empty through the defaults.
  static bool NothingPending() {
    return Prefs::GetString(ZelTqSessionReporting::SentSessionDataKey, "{}") == "{}" &&
           Prefs::GetString(ZelTqSessionReporting::UpdatedSessionDataKeysKey).empty();
  }
};

TEST_F(SessionReporting, EveryThirtySecondsOfGameTimeAnEntryIsSentStoredAndConfirmed) {
  auto world = StartInitialized(Options());
  ZelTq::SessionReporting()->SaveAdWatched(AdFormat::Banner);
  ZelTq::SessionReporting()->SaveAdWatched(AdFormat::Banner);
  ZelTq::SessionReporting()->SaveAdWatched(AdFormat::Native);  // not counted
  const int64_t before =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // 295 steps make 29.5 s, just short of the interval; the wait below crosses 30 s.
  world->Step(295);
  EXPECT_TRUE(DataSent().empty());
  ASSERT_TRUE(world->StepUntil([&] { return !DataSent().empty() && NothingPending(); }, 3.0));

  const Pairs request = DataSent().at(0);
  ASSERT_EQ(request.size(), 5u);
  EXPECT_EQ(request[3], (std::pair<std::string, std::string>{"playerId", std::to_string(ZelTq::PlayerId)}));
  const nlohmann::json entries = Entries(request);
  ASSERT_EQ(entries.size(), 1u);
  const std::string key = entries[0]["k"];
  const std::string prefix = std::to_string(ZelTq::PlayerId) + "_";
  ASSERT_EQ(key.rfind(prefix, 0), 0u);
  // The server's clock: the engine's 30 s went by faster than that.
  EXPECT_NEAR(std::stoll(key.substr(prefix.size())), before, 5);
  // The value under i is JSON text inside JSON, hence the escaped quotes. Its count c is 2: the
  // two banners, without the native ad.
  EXPECT_EQ(request[4].second,
            R"({"impressionDataList":[{"k":")" + key +
                R"(","d":30,"i":"{\"impressionDataList\":[{\"g\":null,\"n\":\"NaN\",\"f\":null,)"
                R"(\"c\":2,\"r\":0.0}]}"}]})");
  // The player id is shortened where the entries and their keys are logged.
  int logged = 0;
  for (const std::string& line : world->log.Texts(Engine::LogType::Warning)) {
    if (line.find("Sending Session Data") != std::string::npos ||
        line.find("Sending UpdateSessionDataSuccess") != std::string::npos) {
      ++logged;
      EXPECT_EQ(line.find(std::to_string(ZelTq::PlayerId)), std::string::npos) << line;
    }
  }
  // One line for the data and one for the confirmation. Without this count the loop would pass
  // when neither line was found.
  EXPECT_EQ(logged, 2);
  const auto confirmations = Sent(SuccessPath);
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_EQ(confirmations[0].back(), (std::pair<std::string, std::string>{"keys", key}));

  const nlohmann::json sessions = Stored(ZelTq::PlayerId)["sessions"];
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["duration"], 30);
  EXPECT_EQ(sessions[0]["confirmed"], true);
  EXPECT_EQ(sessions[0]["impressions"][0]["c"], 2);
  // The interval starts again from the successful report.
  EXPECT_TRUE(ZelTq::SessionReporting()->IsIntervalRunning());
  ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 2 && NothingPending(); }, 31.0));
  EXPECT_EQ(StoredDurations(), (std::vector<int>{30, 30}));
}

TEST_F(SessionReporting, PauseAndFocusLossReportThePlayedSecondsAndTheResumeStartsFromZero) {
  auto world = StartInitialized(Options());
  world->Step(128);  // 12.8 s
  world->platform->Pause(true);
  EXPECT_FALSE(ZelTq::SessionReporting()->IsTimerRunning());
  world->Step(50);  // in the background: not play time
  world->platform->Pause(false);
  EXPECT_TRUE(ZelTq::SessionReporting()->IsTimerRunning());
  // 4.7 s of play. It is reported as 5 and the 12.8 s above as 13, so seconds are rounded; the 5 s
  // in the background would otherwise give 10 here.
  world->Step(47);
  world->platform->Focus(false);
  world->Step(20);
  // A second stop in a row has nothing to report.
  world->platform->Pause(true);
  ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 2 && NothingPending(); }, 3.0));
  EXPECT_EQ(StoredDurations(), (std::vector<int>{13, 5}));
}

TEST_F(SessionReporting, TheTrackingPromptAtStartIsNotPlayTimeAndAStatusChangeRestartsTheTimer) {
  auto world = StartInitialized(Options());
  world->Step(30);
  // Raised by hand in place of the real prompt. It stops the timer without sending a report, so
  // the 3 s played so far stay and join the next entry.
  ZelkoTQ::ZelTqIDFAController::IDFANativeUiAuthorizationInitiated.Raise(true, true, 1);
  EXPECT_FALSE(ZelTq::SessionReporting()->IsTimerRunning());
  world->Step(100);  // the system prompt is up
  ZelkoTQ::ZelTqIDFAController::AuthorizationStatusChanged.Raise(
      ZelkoTQ::Models::IDFAAuthorizationStatus::Authorized);
  EXPECT_TRUE(ZelTq::SessionReporting()->IsTimerRunning());
  // Together with the kept 3 s this makes 10.2 s, which rounds to 10; with the prompt counted it
  // would be 20.
  world->Step(72);
  world->platform->Pause(true);
  ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 1 && NothingPending(); }, 3.0));
  // 3 s before the prompt and 7.2 s after it; the 10 s of the prompt do not count.
  EXPECT_EQ(StoredDurations(), (std::vector<int>{10}));
}

TEST_F(SessionReporting, AFailedSendKeepsTheEntryAndTheRetrySendsItWithNewerOnes) {
  auto world = StartInitialized(Options());
  AnswerPath(DataPath, {500, "", false});
  world->Step(40);
  world->platform->Pause(true);
  ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 1; }, 3.0));
  world->platform->Pause(false);
  world->Step(30);
  world->platform->Pause(true);  // a second entry, sent with the first and refused too
  ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 2; }, 3.0));
  EXPECT_EQ(Entries(DataSent()[1]).size(), 2u);
  world->platform->Pause(false);
  Forward();
  // One retry waits, ten seconds after the first failure.
  ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 3 && NothingPending(); }, 12.0));
  // Two failures led to a single third request, which carries both entries; the service then lists
  // them oldest first.
  EXPECT_EQ(Entries(DataSent()[2]).size(), 2u);
  EXPECT_EQ(StoredDurations(), (std::vector<int>{4, 3}));
}

TEST_F(SessionReporting, EntriesLeftByAKilledRunAreSentAtTheNextStartAndAResendIsStoredOnce) {
  {
    auto world = StartInitialized(Options());
    // The service stores the entry but its answer is lost.
    AnswerPath(DataPath, {502, "", false}, true);
    world->Step(60);
    world->platform->Pause(true);
    ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 1; }, 3.0));
    // A few frames for the client to handle the lost answer. The entry must still be in Prefs
    // afterwards, since that is where the next run finds it.
    world->Step(2);
    EXPECT_NE(Prefs::GetString(ZelTqSessionReporting::SentSessionDataKey, "{}"), "{}");
  }
  // Must come before the new world, whose start sends the leftover entry.
  Forward();
  auto world = StartInitialized(Options());
  ASSERT_TRUE(world->StepUntil([&] { return DataSent().size() == 2 && NothingPending(); }, 3.0));
  // The resent field is identical, key included: two requests arrive, yet one session of 6 s is
  // stored.
  EXPECT_EQ(DataSent()[1][4], DataSent()[0][4]);
  EXPECT_EQ(StoredDurations(), (std::vector<int>{6}));
}

TEST_F(SessionReporting, ALongOutageKeepsBoundedEntriesAndEverySecondPlayedArrives) {
  auto world = StartInitialized(Options());
  AnswerPath(DataPath, {503, "", false});
  // Twenty more entries than may wait, so the limit is passed. Each cycle plays 10 steps, or 1 s,
  // so the total played in seconds equals the number of cycles.
  const int cycles = ZelTqSessionReporting::MaxPendingEntries + 20;
  for (int i = 0; i < cycles; ++i) {
    world->Step(10);
    world->platform->Pause(true);
    world->Step(1);
    world->platform->Pause(false);
  }
  world->Step(3);
  const auto pending = ZelkoTQ::Models::UpdateSession::SentSessionData::ParseContainer(
                           Prefs::GetString(ZelTqSessionReporting::SentSessionDataKey, "{}"))
                           .value();
  EXPECT_EQ(pending.size(), static_cast<size_t>(ZelTqSessionReporting::MaxPendingEntries));
  EXPECT_GT(Prefs::GetInt(ZelTqSessionReporting::DurationKey), 0);  // folded, not lost
  for (const Pairs& request : DataSent())
    EXPECT_LE(Entries(request).size(), static_cast<size_t>(ZelTqSessionReporting::MaxEntriesPerRequest));
  Forward();
  world->platform->Pause(true);
  // An empty queue is not enough: the folded seconds have to become an entry and be delivered as
  // well, or the sum would fall short.
  ASSERT_TRUE(world->StepUntil(
      [&] { return NothingPending() && Prefs::GetInt(ZelTqSessionReporting::DurationKey) == 0; }, 30.0));
  int total = 0;
  for (int duration : StoredDurations()) total += duration;
  // The 3 steps after the last resume, 0.3 s, add nothing to the sum.
  EXPECT_EQ(total, cycles);
}

TEST_F(SessionReporting, LegacyModeSendsOneUnansweredReportWithTruncatedEstimatesAndNoInterval) {
  constexpr int LegacyGame = 43;
  // The flag comes from the game's settings on the service, so a separate game is created; 201 is
  // HTTP's Created.
  ASSERT_EQ(service->CreateGame(LegacyGame, SecretKey, R"(,"gameSettings":{"legacyMarketingEnabled":true})"),
            201);
  TqWorld::Options options = Options();
  options.server.gameId = LegacyGame;
  auto world = StartInitialized(std::move(options));
  ASSERT_TRUE(ZelTq::GameSettings.LegacyMarketingEnabled());
  ZelTq::SessionReporting()->SaveAdWatched(AdFormat::RewardedVideo);
  ZelTq::SessionReporting()->SaveAdWatched(AdFormat::Interstitial);
  ZelTq::SessionReporting()->SaveAdWatched(AdFormat::Interstitial);
  ZelTq::SessionReporting()->UpdateEstimatedAdRevenue(0.75, AdFormat::Banner);
  ZelTq::SessionReporting()->UpdateEstimatedAdRevenue(2.5, AdFormat::Interstitial);
  // 31 s, past the normal interval, and still no data request: legacy mode waits for a stop.
  world->Step(310);
  EXPECT_TRUE(Sent(DataPath).empty());
  world->platform->Pause(true);
  ASSERT_TRUE(world->StepUntil([&] { return Sent("/updateSession").size() == 1; }, 3.0));
  world->Step(5);
  const Pairs request = Sent("/updateSession").at(0);
  // Estimates lose their fraction: 0.75 becomes 0 and 2.5 becomes 2. The first three form fields
  // are skipped below, leaving these 8 of the 11.
  const Pairs expected = {{"playerId", std::to_string(ZelTq::PlayerId)},
                          {"duration", "31"},
                          {"rewardedWatched", "1"},
                          {"interstitialWatched", "2"},
                          {"bannerWatched", "0"},
                          {"estBannerRevenue", "0"},
                          {"estInterstitialRevenue", "2"},
                          {"estRewardedRevenue", "0"}};
  ASSERT_EQ(request.size(), 11u);
  EXPECT_EQ(Pairs(request.begin() + 3, request.end()), expected);
  EXPECT_EQ(Prefs::GetInt(ZelTqSessionReporting::DurationKey), 0);
  const nlohmann::json legacy = Stored(ZelTq::PlayerId, LegacyGame)["legacySessions"];
  ASSERT_EQ(legacy.size(), 1u);
  EXPECT_EQ(legacy[0]["duration"], 31);
  // The counts start again after each report.
  world->platform->Pause(false);
  world->Step(20);
  world->platform->Pause(true);
  ASSERT_TRUE(world->StepUntil([&] { return Sent("/updateSession").size() == 2; }, 3.0));
  // Field 5 is rewardedWatched, which was 1 in the first report.
  EXPECT_EQ(Sent("/updateSession")[1][5].second, "0");
}

}  // namespace
}  // namespace TqTest
