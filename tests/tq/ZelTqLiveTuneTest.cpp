/*
 * Follows quality tuning from the first measurement to the stored and reported result, and checks
 * the arithmetic of the sampler beneath it. The fixture writes the initialize answer itself and
 * forwards other requests to the real service, so its database shows which reports arrived. Frame
 * rates are simulated: Run steps frames of 1/fps seconds, so a test decides what the tuner
 * measures. The usual order is Start, then Snapshot, then ApplyResult, which either changes the
 * setting or completes the tuning.
 */
#include "tq/ZelTqLiveTune.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Screen.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/support/loopback/ServiceDatabase.h"
#include "tests/support/loopback/ServiceProcess.h"
#include "tests/tq/support/RealService.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"
#include "tq/ZelTqFpsSampler.h"

namespace TqTest {
namespace {

using TestSupport::LoopbackServer;
using TestSupport::ServiceDatabase;
using TestSupport::ServiceProcess;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqFpsSampler;
using ZelkoTQ::ZelTqLiveTune;
using Source = ZelTqLiveTune::LiveTuneSource;
using Row = ServiceDatabase::Row;

// A start with no connection, in the test's folder.
TqWorld::Options Offline(const std::filesystem::path& folder) {
  TqWorld::Options options;
  options.folder = folder;
  options.online = false;
  return options;
}

// A game whose initialize answer the test writes (the game settings' switch and the backend's
// quality member), with its performance reports reaching the real service.
class LiveTuneTest : public RealService {
 protected:
  // Starts the game and runs frames of 1/fps seconds until tuning has loaded its configuration.
  void Start(bool liveTuneEnabled, const std::string& qualityMember, float fps = 60.0f) {
    // Read once and copied into the handler below, which forwards to this port.
    const int port = service->Port();
    // gameSettings is text inside a JSON string, so its quotes are escaped, while `qualityMember`
    // is spliced in as a member of the answer itself and brings its own quotes. An empty one adds
    // no comma.
    const std::string answer =
        std::string(R"({"ServerReturnCode":0,"playerId":5,"gameSettings":"{\"liveTuneEnabled\":)") +
        (liveTuneEnabled ? "true" : "false") + "}\"" + (qualityMember.empty() ? "" : "," + qualityMember) +
        "}";
    // performanceAnswer is read under the lock because a test may swap it while the server is
    // handling requests. When it is empty, a performance report goes on to the service like any
    // other request.
    front.SetHandler([this, answer, port](const LoopbackServer::Request& request) {
      if (request.path == "/tracker/initialize") return LoopbackServer::Answer{200, answer, false};
      {
        std::lock_guard<std::mutex> lock(performanceMutex);
        if (request.path == "/tracker/performance" && performanceAnswer) return *performanceAnswer;
      }
      return LoopbackServer::Forward(port, request);
    });
    // The new world is built before the assignment destroys an old one, so a test that starts
    // twice has to reset `world` first or two would exist together.
    world = std::make_unique<TqWorld>(Options());
    world->Start();
    ASSERT_TRUE(Run(
        fps, [] { return ZelTq::IsInitialized(); }, 10.0));
    // Results of an earlier Start in the same test are dropped before listening again.
    applied.clear();
    applying = ZelTq::LiveTune()->QualitySettingsApplied.Subscribe(
        [this](int quality) { applied.push_back(quality); });
    completing =
        ZelTq::LiveTune()->TuningCompleted.Subscribe([this](int quality, int finalFps, Source source) {
          completed.emplace_back(quality, finalFps, source);
        });
    // A condition that is never true makes Run simply let the time pass, here and in the tests
    // below.
    Run(
        fps, [] { return false; }, 0.2);
  }

  // Frames of 1/fps seconds until the condition holds or `seconds` of engine time have passed.
  bool Run(float fps, const std::function<bool()>& condition, double seconds) {
    // The cast drops the fraction and the added 1 makes up for it: 3 s at 31.5 FPS are 94.5
    // frames, run as 95.
    const double frame = 1.0 / static_cast<double>(fps);
    return world->platform->StepUntil(condition, static_cast<int>(seconds / frame) + 1, frame);
  }
  // Takes a snapshot of `seconds` at `fps` and waits for its result.
  void Snapshot(float fps, int seconds = 1) {
    // Cleared first, so that the average found below belongs to this snapshot and not to an
    // earlier one.
    world->log.Clear();
    tune().TakeSnapshot(seconds);
    EXPECT_TRUE(Run(
        fps, [this] { return world->log.Contains("## Average FPS"); }, seconds + 1.0));
  }
  ZelTqLiveTune& tune() { return *ZelTq::LiveTune(); }
  std::vector<std::string> PerformanceBodies() const {
    std::vector<std::string> bodies;
    for (const auto& request : front.Requests()) {
      if (request.path == "/tracker/performance") bodies.push_back(request.body);
    }
    return bodies;
  }

  std::unique_ptr<TqWorld> world;
  std::mutex performanceMutex;
  std::optional<LoopbackServer::Answer> performanceAnswer;  // none: the service's own
  std::vector<int> applied;
  std::vector<std::tuple<int, int, Source>> completed;
  // Declared after `world`, so both connections are destroyed before it when the fixture ends.
  Engine::Connection applying;
  Engine::Connection completing;
};

TEST_F(LiveTuneTest, TheQuickTuneLowersTheSettingOnlyFarBelowTheTarget) {
  struct Case {
    float fps;
    std::vector<int> applied;
    int width;
    int height;
  };
  // 30 FPS: round(5.5) = 6, 14/18 of the screen; 10 FPS: round(2.5) = 2, 10/18 of it.
  // Rates a little off the halves, as measured frames never hit them exactly: 31.5 FPS gives
  // round(5.725) = 6, 14/18 of the screen; 11 FPS round(2.65) = 3, 11/18 of it.
  const Case cases[] = {{50.0f, {}, 1080, 2340}, {31.5f, {6}, 840, 1820}, {11.0f, {3}, 660, 1430}};
  // The quoted numbers follow 1 + 9 * fps / 60: 31.5 FPS gives 1 + 4.725 = 5.725. At 50 FPS this
  // is 8.5, yet the rate is near enough to 60 for the setting to stay as it is.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.fps);
    Start(true, "", test.fps);
    Run(
        test.fps, [] { return false; }, 3.0);
    EXPECT_EQ(applied, test.applied);
    EXPECT_EQ(tune().InitialWidth, 1080);
    // Both sides are scaled alike from the initial size: 1080 * 14 / 18 = 840 and 2340 * 14 / 18 =
    // 1820 at setting 6.
    EXPECT_EQ(Engine::Screen::Width(), test.width);
    EXPECT_EQ(Engine::Screen::Height(), test.height);
    // The quick tune is just a first guess: it is neither stored nor final, so snapshots can still
    // improve on it.
    EXPECT_FALSE(tune().IsTuningCompleted);
    EXPECT_FALSE(Engine::Prefs::HasKey("qualitySetting"));
    if (!test.applied.empty()) {
      // Applying a setting also fixes the target rate at 60 and turns VSync off, so the display
      // does not limit later measurements.
      EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
      EXPECT_EQ(Engine::Application::VSyncCount(), 0);
    }
    world.reset();
  }
  EXPECT_TRUE(PerformanceBodies().empty());
}

TEST_F(LiveTuneTest, AStoredSettingWinsOverTheBackendsAndABrokenOneFallsBackToTheQuickTune) {
  struct Case {
    const char* qualityMember;
    std::optional<int> stored;
    std::vector<int> applied;
    bool completed;
    Source source;
    const char* logged;
  };
  const Case cases[] = {
      {R"("qualitySetting":4)",
       7,
       {7},
       true,
       Source::None,
       "Local Config will be applied. QualitySetting: 7"},
      {R"("qualitySetting":4)",
       std::nullopt,
       {4},
       false,
       Source::Remote,
       "Received QualitySetting from Server. QualitySetting: 4"},
      {R"("qualitySetting":"abc")",
       std::nullopt,
       {6},
       false,
       Source::None,
       "Server returned MALFORMED QualitySetting"},
      {"", std::nullopt, {6}, false, Source::None, "Server did NOT return any QualitySetting"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.qualityMember);
    if (test.stored) {
      // The store of the install, written by an earlier run.
      Start(false, "");
      // This first run has tuning switched off, so it measures nothing and serves only to write
      // into the folder's Prefs.
      Engine::Prefs::SetInt("qualitySetting", *test.stored);
      world.reset();
    }
    // At 31.5 FPS the quick tune would choose 6, which differs from the stored 7 and the backend's
    // 4, so the applied value tells where it came from.
    Start(true, test.qualityMember, 31.5f);
    Run(
        31.5f, [] { return false; }, 3.0);
    EXPECT_EQ(applied, test.applied);
    // A stored setting counts as a finished tuning. One from the backend does not, so it can still
    // be refined by snapshots.
    EXPECT_EQ(tune().IsTuningCompleted, test.completed);
    EXPECT_EQ(tune().Source(), test.source);
    EXPECT_TRUE(world->log.Contains(test.logged));
    // A stored setting measures nothing.
    EXPECT_EQ(world->log.Contains("QuickTune is started"),
              test.applied != std::vector<int>{4} && !test.stored);
    // The cases share one folder; a setting left behind would win in the next case too.
    Engine::Prefs::DeleteKey("qualitySetting");
    world.reset();
  }
  EXPECT_TRUE(PerformanceBodies().empty());
}

TEST_F(LiveTuneTest, TuningOffOnTheDeviceOrAtTheBackendMeasuresNothing) {
  // The backend pass has to come first. The device switch stays stored in the shared folder, so
  // afterwards tuning would be off whatever the backend says.
  for (bool fromBackend : {true, false}) {
    SCOPED_TRACE(fromBackend);
    if (!fromBackend) {
      Start(false, "");
      tune().SetIsLiveTuneEnabled(false);
      world.reset();
    }
    // 10 FPS is low enough for a quick tune to act, so an empty `applied` shows that none was run.
    Start(!fromBackend, "", 10.0f);
    Run(
        10.0f, [] { return false; }, 3.0);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(tune().InitialWidth, 0);
    EXPECT_EQ(Engine::Screen::Width(), 1080);
    tune().TakeSnapshot(1);
    EXPECT_TRUE(world->log.Contains("LiveTune is DISABLED"));
    world.reset();
  }
}

TEST_F(LiveTuneTest, SnapshotsAfterABackendSettingReachTheTargetAndTheResultIsStoredAndReported) {
  Start(true, R"("qualitySetting":6)", 60.0f);
  // The change from 6 to 8 is what the first snapshot measures; the backend's 6 itself was never
  // sampled.
  tune().SetQualitySetting(8);  // before 6, current 8
  Snapshot(40.5f);
  // One snapshot gives nothing to compare with, so the result is kept as the previous one and the
  // setting stays at 8.
  tune().ApplyResult();
  EXPECT_TRUE(
      world->log.Contains("Config applied but previous snapshot is NOT available. Wait for next capture."));
  EXPECT_EQ(tune().CurrentQualitySetting(), 8);
  Snapshot(56.5f);
  // A second snapshot while one waits is refused.
  tune().TakeSnapshot(1);
  EXPECT_TRUE(world->log.Contains("There is unapplied results. Snapshot will NOT be taken"));
  // 56.5 FPS is close enough to the target of 60 to end the tuning at the current setting.
  tune().ApplyResult();
  EXPECT_TRUE(world->log.Contains("Target FPS is reached"));
  EXPECT_TRUE(tune().IsTuningCompleted);
  EXPECT_EQ(Engine::Prefs::GetInt("qualitySetting", -1), 8);
  // The measured rate becomes the frame rate limit. It is cut to a whole number, 56.5 to 56, and
  // rates ending in .5 keep small rounding errors from changing that number.
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 56);
  EXPECT_EQ(completed, (std::vector<std::tuple<int, int, Source>>{{8, 56, Source::Runtime}}));
  // The report travels over loopback while frames go on, so it has to be waited for.
  ASSERT_TRUE(Run(
      60.0f, [this] { return world->log.Contains("Performance report is sent!"); }, 5.0));
  const auto bodies = PerformanceBodies();
  ASSERT_EQ(bodies.size(), 1u);
  const auto pairs = LoopbackServer::DecodeForm(bodies[0]);
  ASSERT_EQ(pairs.size(), 8u);
  std::vector<std::string> names;
  for (const auto& pair : pairs) names.push_back(pair.first);
  EXPECT_EQ(names, (std::vector<std::string>{"clientApiVersion", "secretKey", "gameId", "deviceModel",
                                             "deviceOs", "qualitySetting", "initialFps", "finalFps"}));
  EXPECT_EQ(pairs[3].second, ZelTq::Config()->DeviceModel());
  EXPECT_EQ(pairs[5].second, "8");
  // The first measured rate, 40.5, cut to 40. With a setting from the backend there was no quick
  // tune sample before it.
  EXPECT_EQ(pairs[6].second, "40");
  EXPECT_EQ(pairs[7].second, "56");
  // The row proves that the service accepted the report, not just that it was sent.
  EXPECT_EQ(
      ServiceDatabase(serviceFolder.path().string())
          .Query("SELECT device_model, quality_setting, initial_fps, final_fps FROM performance_reports"),
      (std::vector<Row>{{ZelTq::Config()->DeviceModel(), "8", "40", "56"}}));
  // Once completed, another call is refused and leaves the stored setting alone.
  tune().ApplyResult();
  EXPECT_TRUE(world->log.Contains("Tuning is already completed"));
}

TEST_F(LiveTuneTest, ReturningToAMeasuredSettingFinishesWithTheBestSampleOnce) {
  Start(true, "", 31.5f);
  ASSERT_TRUE(Run(
      31.5f, [this] { return applied == std::vector<int>{6}; }, 3.0));  // sample (10, 31.5)
  Snapshot(40.5f);                                                      // sample (6, 40.5)
  tune().ApplyResult();
  EXPECT_TRUE(world->log.Contains("Got better"));
  EXPECT_EQ(tune().CurrentQualitySetting(), 5);  // round(7.075) is not below 6: one lower
  Snapshot(20.0f);
  // Samples so far are 10 at 31.5, 6 at 40.5 and 5 at 20 FPS. The next step down leads to 6 again,
  // and measuring it twice could go on forever, so the best sample ends the search.
  tune().ApplyResult();
  // 20 FPS drops the target to 30; the way back to the measured 6 picks the best sample instead.
  EXPECT_EQ(tune().TargetFps(), 30);
  EXPECT_TRUE(world->log.Contains("Gone too bad, try lower value"));
  EXPECT_TRUE(world->log.Contains("## BEST SAMPLE: QualitySetting: 6, FPS: 40"));
  EXPECT_EQ(completed, (std::vector<std::tuple<int, int, Source>>{{6, 40, Source::Runtime}}));
  EXPECT_EQ(Engine::Prefs::GetInt("qualitySetting", -1), 6);
  // Two more seconds give the report time to arrive and would also reveal a second one.
  Run(
      30.0f, [] { return false; }, 2.0);
  ASSERT_EQ(PerformanceBodies().size(), 1u);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 40);
  // The initial rate is the quick tune's 31.5, cut to 31, as that was the first sample of this
  // run.
  EXPECT_EQ(ServiceDatabase(serviceFolder.path().string())
                .Query("SELECT quality_setting, initial_fps, final_fps FROM performance_reports"),
            (std::vector<Row>{{"6", "31", "40"}}));
}

TEST_F(LiveTuneTest, GoingBackALittleToAMeasuredSettingReportsOnce) {
  Start(true, "", 31.5f);
  ASSERT_TRUE(Run(
      31.5f, [this] { return applied == std::vector<int>{6}; }, 3.0));  // sample (10, 31.5)
  Snapshot(48.5f);
  tune().ApplyResult();  // got better, to 5
  Snapshot(44.0f);       // a little worse than 48.5 at target 60: back to the measured 6
  // The drop from 48.5 to 44 FPS is small, so the target is not lowered as it was after 20 FPS.
  // Going back to 6 ends the tuning, which must raise one completion and send one report.
  tune().ApplyResult();
  EXPECT_TRUE(world->log.Contains("Gone a little bad, go back and stay"));
  EXPECT_EQ(completed.size(), 1u);
  Run(
      30.0f, [] { return false; }, 2.0);
  EXPECT_EQ(PerformanceBodies().size(), 1u);
}

TEST_F(LiveTuneTest, APerformanceReportIsSentOnceWhateverTheAnswer) {
  // Tuning is off here, yet ReportPerformance sends when called directly, so the cases need no
  // measurement.
  Start(false, "");
  struct Case {
    const char* name;
    std::optional<LoopbackServer::Answer> answer;
    const char* logged;
  };
  const Case cases[] = {
      {"service", std::nullopt, "Performance report is sent!"},
      {"500", LoopbackServer::Answer{500, "busy", false},
       "Performance report REJECTED! responseCode: 500 errorCode: busy"},
      {"-1", LoopbackServer::Answer{200, R"({"ServerReturnCode":-1})", false},
       "Server Error! ServerReturnCode: -1"},
      {"garbage", LoopbackServer::Answer{200, "\x01not json{", false}, "Server Error! ServerReturnCode: -1"},
  };
  // The server keeps the requests of all cases, so the expected count grows by one with each.
  size_t sent = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    {
      // The handler reads this value under the same lock.
      std::lock_guard<std::mutex> lock(performanceMutex);
      performanceAnswer = test.answer;
    }
    world->log.Clear();
    tune().ReportPerformance(7, -1, 58);
    ASSERT_TRUE(Run(
        60.0f, [&] { return world->log.Contains(test.logged); }, 5.0));
    // Just the case without a canned answer reaches the service, so it alone may log success. An
    // unreadable body is treated like a return code of -1.
    EXPECT_EQ(test.answer.has_value(), !world->log.Contains("Performance report is sent!"));
    // Never retried.
    Run(
        60.0f, [] { return false; }, 12.0);
    EXPECT_EQ(PerformanceBodies().size(), ++sent);
  }
  // Canned answers never reach the service, so the first case leaves the single row.
  EXPECT_EQ(ServiceDatabase(serviceFolder.path().string())
                .Query("SELECT quality_setting, initial_fps, final_fps FROM performance_reports"),
            (std::vector<Row>{{"7", "-1", "58"}}));
}

// Without the live tuner's service: the sampler's arithmetic and its frames.
class FpsSamplerTest : public ::testing::Test {};

TEST_F(FpsSamplerTest, OutliersBeyondOneDeviationAreSkippedBoundariesIncluded) {
  const std::vector<float> values = {10, 10, 10, 10, 60};
  const auto identity = [](float v) { return v; };
  // The mean is 100 / 5 = 20 and the squared distances add up to 4 * 100 + 1600 = 2000; divided by
  // the count of 5 that is 400, whose root is 20.
  EXPECT_DOUBLE_EQ(ZelTqFpsSampler::StandardDeviation(values, identity), 20.0);
  // 60 lies 40 from the mean, two deviations, and is dropped; each 10 lies half a deviation away
  // and stays.
  EXPECT_EQ(ZelTqFpsSampler::SkipOutliers(values, 1.0, identity), (std::vector<float>{10, 10, 10, 10}));
  // Two values: both lie exactly one deviation from the mean.
  EXPECT_EQ(ZelTqFpsSampler::SkipOutliers(std::vector<float>{20, 40}, 1.0, identity),
            (std::vector<float>{20, 40}));
  // Empty input gives an empty list and a deviation of 0 instead of a division by zero.
  EXPECT_TRUE(ZelTqFpsSampler::SkipOutliers(std::vector<float>{}, 1.0, identity).empty());
  EXPECT_EQ(ZelTqFpsSampler::StandardDeviation(std::vector<float>{}, identity), 0.0);
}

TEST_F(FpsSamplerTest, FramesThatTookNoTimeGiveNoSample) {
  TempFolder folder;
  TqWorld world(Offline(folder.path()));
  ZelTqFpsSampler sampler;
  std::optional<float> average;
  // No wait between samples: every frame is one, and the frames of no duration are left out.
  sampler.TakeSample(6, 0, [&](float fps) { average = fps; });
  // Even frames last 0 s and odd ones 1/32 s, which a binary fraction holds exactly. The loop ends
  // with the first average or after 40 frames.
  for (int frame = 0; frame < 40 && !average; ++frame)
    world.platform->Step(1, frame % 2 == 0 ? 0.0 : 1.0 / 32.0);
  ASSERT_TRUE(average.has_value());
  // A frame of 0 s counted as a sample would mean 1 / 0, an infinite rate that spoils the average.
  EXPECT_TRUE(std::isfinite(*average));
  EXPECT_FLOAT_EQ(*average, 32.0f);
}

TEST_F(FpsSamplerTest, AQualityFarOutOfRangeScalesTheScreenWithoutOverflow) {
  TempFolder folder;
  TqWorld world(Offline(folder.path()));
  world.Start();
  world.Step(3);
  ZelTqLiveTune& tune = *ZelTq::LiveTune();
  // Scaling starts from these sizes, so they are set by hand.
  tune.InitialWidth = 1080;
  tune.InitialHeight = 2340;
  // (INT_MAX + 8) / 18 * 1080 exceeds an int, as does INT_MAX + 8 alone, so the result has to be
  // capped at INT_MAX rather than wrap round.
  tune.QualitySettingsApplied.Raise(INT_MAX);
  EXPECT_EQ(Engine::Screen::Width(), INT_MAX);
  tune.QualitySettingsApplied.Raise(INT_MIN);  // a negative size is refused by the screen
  EXPECT_EQ(Engine::Screen::Width(), INT_MAX);
}

}  // namespace
}  // namespace TqTest
