/*
 * Runs whole games against the real progress service and checks which steps are sent, how batches
 * are retried and what ends up in the database. A step is first measured, then finalized or left
 * waiting, and stays in Prefs until an answer settles it. The tests move simulated time by hand,
 * one Step being 0.1 s, swap the answers of the progress path, and compare the requests seen with
 * the rows stored. Tests about restarts destroy one world before building the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/tq/support/RealService.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqPlayerProgress.h"

namespace TqTest {
namespace {

using Engine::Prefs;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqPlayerProgress;
using Pairs = std::vector<std::pair<std::string, std::string>>;
constexpr const char* ProgressPath = "/updatePlayerProgress";

// Looks the object up on every call, so a test that builds a second world does not hold a
// reference from the first. A started world is a precondition.
ZelTqPlayerProgress& Progress() {
  return *ZelTq::PlayerProgress();
}

// The stored steps as "name count duration status" lines.
std::vector<std::string> Rows(const nlohmann::json& stored) {
  std::vector<std::string> rows;
  for (const auto& step : stored.value("progress", nlohmann::json::array())) {
    rows.push_back(step["stepName"].get<std::string>() + " " + std::to_string(step["stepCount"].get<int>()) +
                   " " + std::to_string(step["stepDuration"].get<int>()) + " " +
                   std::to_string(step["status"].get<int>()));
  }
  return rows;
}

class ProgressReporting : public RealService {
 protected:
  // Started, initialized and settled (no progress sent yet: "GameStart" is being measured).
  std::unique_ptr<TqWorld> StartWorld(TqWorld::Options options) {
    auto world = StartInitialized(std::move(options));
    world->Step(2);
    return world;
  }
  size_t SentCount() { return Sent(ProgressPath).size(); }
  // True when no batch is out or stored for a retry. Steps in Waiting() are not looked at, so
  // tests that need an empty backlog check that as well.
  bool Settled() {
    return !Prefs::HasKey(ZelTqPlayerProgress::PlayerProgressKey) &&
           !Prefs::HasKey(ZelTqPlayerProgress::ProgressBatchKey) && Progress().Finalized().empty();
  }
};

TEST_F(ProgressReporting, TheFirstRunSendsGameStartThenEachLevelWithItsOutcomeAndDuration) {
  auto world = StartWorld(Options());
  world->Step(30);  // 3 s more of the game's start
  Progress().StartProgress();
  EXPECT_EQ(Prefs::GetInt(ZelTqPlayerProgress::GameStartKey), 1);
  world->Step(424);  // 42.4 s on level 1
  // Starting level 1 finalizes "GameStart" and sends it, while L001 stays measured and unsent
  // until StopProgress.
  ASSERT_EQ(SentCount(), 1u);
  Progress().StopProgress(1);
  ASSERT_TRUE(world->StepUntil([&] { return SentCount() == 2 && Settled(); }, 5.0));
  EXPECT_EQ(Prefs::GetInt(ZelTqPlayerProgress::ProgressLevel), 2);
  Progress().StartProgress();
  ASSERT_EQ(Progress().NonFinalized().size(), 1u);
  EXPECT_EQ(Progress().NonFinalized()[0].stepName, "L002");

  const Pairs second = Sent(ProgressPath)[1];
  ASSERT_EQ(second.size(), 6u);
  const std::vector<std::string> names = {"clientApiVersion", "secretKey", "gameId",
                                          "playerId",         "progress",  "progressKey"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(second[i].first, names[i]);
  EXPECT_EQ(second[0].second, "1.2");
  EXPECT_EQ(second[2].second, "42");
  EXPECT_EQ(second[3].second, std::to_string(ZelTq::PlayerId));
  // 42.4 s of play is reported in whole seconds, 42, and the win as status 1.
  EXPECT_EQ(second[4].second, R"([{"stepName":"L001","stepCount":1,"stepDuration":42,"status":1}])");
  EXPECT_EQ(second[5].second.rfind(std::to_string(ZelTq::PlayerId) + "_", 0), 0u);
  EXPECT_NE(second[5].second, Sent(ProgressPath)[0][5].second);

  const std::vector<std::string> rows = Rows(Stored(ZelTq::PlayerId));
  ASSERT_EQ(rows.size(), 2u);
  // The duration of "GameStart" depends on how long the startup took, so just its name and count
  // are compared.
  EXPECT_EQ(rows[0].rfind("GameStart 1 ", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1], "L001 1 42 1");
}

TEST_F(ProgressReporting, EachAnswerIsJudgedAndOnlyTakenOnesLeaveTheStore) {
  // A kept batch stays in Prefs and is retried. Where a code can be read it decides over the HTTP
  // status: 503 with -1 is kept, 500 with 3 is dropped. An answer without a readable code, such as
  // garbage or an empty body, is kept too.
  struct Case {
    const char* name;
    LoopbackServer::Answer answer;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"success", {200, R"({"ServerReturnCode":0})"}, false},
      {"try again", {200, R"({"ServerReturnCode":-1})"}, true},
      {"try again as 503", {503, R"({"ServerReturnCode":-1})"}, true},
      {"another code", {200, R"({"ServerReturnCode":1})"}, false},
      {"non-200 with a code", {500, R"({"ServerReturnCode":3})"}, false},
      {"garbage", {200, "\x01not json{"}, true},
      {"no body", {502, ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder makes this case a new install, so "GameStart" is sent again and the rows
    // belong to this case alone. The world is declared later and so destroyed first, before its
    // folder goes.
    TempFolder folder;
    TqWorld::Options options = Options();
    options.folder = folder.path();
    // The front's record of requests runs across the cases, so counts are taken relative to this
    // point.
    const size_t before = SentCount();
    auto world = StartWorld(std::move(options));
    AnswerPath(ProgressPath, c.answer);
    Progress().StartProgress();
    ASSERT_TRUE(world->StepUntil([&] { return SentCount() == before + 1; }, 5.0));
    world->Step(3);
    EXPECT_EQ(Prefs::HasKey(ZelTqPlayerProgress::PlayerProgressKey), c.kept);
    EXPECT_EQ(Progress().Finalized().size(), c.kept ? 1u : 0u);
    // The retry comes 10 s after the answer, not before.
    world->Step(90);
    EXPECT_EQ(SentCount(), before + 1);
    Forward();
    // About 9.3 s have passed since the request was seen. These 1.5 s cross the 10 s mark, so a
    // kept batch goes out a second time and a dropped one does not.
    world->Step(15);
    EXPECT_EQ(SentCount(), before + (c.kept ? 2 : 1));
    ASSERT_TRUE(world->StepUntil([&] { return Settled(); }, 5.0));
    const std::vector<std::string> rows = Rows(Stored(ZelTq::PlayerId));
    // Only a step sent again after the front let requests through reached the service.
    EXPECT_EQ(rows.size(), c.kept ? 1u : 0u);
  }
}

TEST_F(ProgressReporting, ABatchSentAgainAfterALostAnswerIsStoredOnceAndLaterStepsFollowIt) {
  auto world = StartWorld(Options());
  AnswerPath(ProgressPath, {502, "", false}, true);
  Progress().StartProgress();
  ASSERT_TRUE(world->StepUntil([&] { return SentCount() == 1; }, 5.0));
  world->Step(50);
  // Finished while the batch is out: it waits, stored, and is not added to that batch.
  Progress().StopProgress(0);
  EXPECT_EQ(Progress().Waiting().size(), 1u);
  EXPECT_TRUE(Prefs::HasKey(ZelTqPlayerProgress::WaitingPlayerProgressKey));
  Forward();
  // Three requests in order: the batch, its retry about 10 s later, then the step that waited.
  ASSERT_TRUE(world->StepUntil([&] { return SentCount() == 3 && Settled(); }, 15.0));
  const auto sent = Sent(ProgressPath);
  EXPECT_EQ(sent[1], sent[0]);  // the same batch under the same key
  EXPECT_EQ(sent[2][4].second, R"([{"stepName":"L001","stepCount":1,"stepDuration":5,"status":0}])");
  const std::vector<std::string> rows = Rows(Stored(ZelTq::PlayerId));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], "L001 1 5 0");
}

TEST_F(ProgressReporting, StepsRejectedBeforeARestartAreSentOnceByTheNextRun) {
  {
    auto world = StartWorld(Options());
    // Progress requests get "try again" for this whole run, which lasts about 5.5 s after the
    // first one. That is less than the 10 s retry interval, so the run ends with the batch still
    // stored.
    AnswerPath(ProgressPath, {200, R"({"ServerReturnCode":-1})"});
    Progress().StartProgress();
    world->Step(20);
    Progress().StopProgress(0);
    Progress().StartProgress();
    world->Step(30);
    Progress().StopProgress(0);  // merged with the first loss
    world->Step(5);
  }
  Forward();
  auto world = StartWorld(Options());
  ASSERT_TRUE(world->StepUntil([&] { return Settled() && Progress().Waiting().empty(); }, 15.0));
  const std::vector<std::string> rows = Rows(Stored(ZelTq::PlayerId));
  ASSERT_EQ(rows.size(), 2u) << testing::PrintToString(rows);
  EXPECT_EQ(rows[0].rfind("GameStart 1 ", 0), 0u);
  // Two losses of one level become a single step: count 2, and 2 s + 3 s = 5 s.
  EXPECT_EQ(rows[1], "L001 2 5 0");
  // The next level step is still level 1, measured anew.
  Progress().StartProgress();
  EXPECT_EQ(Progress().NonFinalized().at(0).stepName, "L001");
}

TEST_F(ProgressReporting, PersistentStepsContinueAfterACrashWithoutCountingAFinishedStepAgain) {
  TqWorld::Options options = Options();
  options.gameSettings.PersistentProgressEnabled = true;
  {
    auto world = StartWorld(options);
    Progress().StartProgress();
    world->Step(200);
    world->platform->Pause(true);  // sent to the background after 20 s
    // Time in the background must not count: 20 s + 30 s gives the 50 expected below, not 55.
    world->Step(50);
  }  // killed in the background
  {
    auto world = StartWorld(options);
    world->platform->Pause(false);
    Progress().StartProgress();  // continues the stored step
    world->Step(300);
    // Lost after 50 s in all; the service says try again, then the game dies.
    AnswerPath(ProgressPath, {200, R"({"ServerReturnCode":-1})"});
    Progress().StopProgress(0);
    world->Step(5);
    EXPECT_TRUE(Prefs::HasKey(ZelTqPlayerProgress::PlayerProgressKey));
  }
  Forward();
  auto world = StartWorld(options);
  ASSERT_TRUE(world->StepUntil([&] { return Settled(); }, 15.0));
  // The finished step did not come back as one being measured.
  Progress().StartProgress();
  world->Step(70);
  Progress().StopProgress(1);
  ASSERT_TRUE(world->StepUntil([&] { return Settled(); }, 5.0));
  const std::vector<std::string> rows = Rows(Stored(ZelTq::PlayerId));
  ASSERT_EQ(rows.size(), 3u) << testing::PrintToString(rows);
  // The continued step keeps count 1, as it is one attempt spread over two runs.
  EXPECT_EQ(rows[1], "L001 1 50 0");
  // Had the finished step been resumed, this one would carry 57 s instead of 7.
  EXPECT_EQ(rows[2], "L001 1 7 1");
}

TEST_F(ProgressReporting, ALongOutageSendsTheBacklogInBoundedBatchesAndCapsWhatWaits) {
  auto world = StartWorld(Options());
  AnswerPath(ProgressPath, {503, ""});
  Progress().StartProgress();
  ASSERT_TRUE(world->StepUntil([&] { return SentCount() == 1; }, 5.0));
  // Together with "GameStart" this makes MaxPendingRecords + 11 names, so 11 have to be dropped.
  // The first batch is out all the while, so the levels collect in Waiting().
  for (int level = 1; level <= ZelTqPlayerProgress::MaxPendingRecords + 10; ++level) {
    Progress().StartProgress(level);
    Progress().StopProgress(level, 0);
  }
  // "GameStart" and the first levels; the newest names beyond the cap are dropped.
  EXPECT_EQ(Progress().Finalized().size() + Progress().Waiting().size(),
            static_cast<size_t>(ZelTqPlayerProgress::MaxPendingRecords));
  world->Step(3);
  Forward();
  ASSERT_TRUE(world->StepUntil([&] { return Settled() && Progress().Waiting().empty(); }, 60.0));
  size_t largest = 0;
  for (const Pairs& request : Sent(ProgressPath)) {
    const auto records = nlohmann::json::parse(request[4].second);
    largest = std::max(largest, records.size());
  }
  // Equality, not just an upper bound: the backlog has to fill a batch to the limit as well as
  // stay within it.
  EXPECT_EQ(largest, static_cast<size_t>(ZelTqPlayerProgress::MaxRecordsPerRequest));
  EXPECT_EQ(Rows(Stored(ZelTq::PlayerId)).size(),
            static_cast<size_t>(ZelTqPlayerProgress::MaxPendingRecords));
}

}  // namespace
}  // namespace TqTest
