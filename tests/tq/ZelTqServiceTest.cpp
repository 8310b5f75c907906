/*
 * Starts ZelTq against the RealService fixture and checks how start-up ends: the statuses passed
 * through, the player id and the number of gate openings. Each test builds a TqWorld, calls Start
 * and steps frames until a condition holds or a time limit runs out. Requests go through the front
 * server, whose handler a test can replace with broken answers before Forward lets traffic reach
 * the service again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/support/loopback/ServiceProcess.h"
#include "tests/tq/support/RealService.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"

namespace TqTest {
namespace {

using TestSupport::LoopbackServer;
using TestSupport::ServiceProcess;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqControllerBase;

TEST_F(RealService, TheFirstStartRegistersThePlayerAndTheNextStartIsTheSamePlayer) {
  int64_t firstPlayer = 0;
  {
    TqWorld world(Options());
    world.Start();
    ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }, 10.0)) << StatusNames(world.statuses);
    EXPECT_EQ(StatusNames(world.statuses), "Initializing Initialized");
    firstPlayer = ZelTq::PlayerId;
    EXPECT_GT(firstPlayer, 0);
    // Whole numbers below 2^53 fit a double exactly, so an id in this range survives a JSON reader
    // that keeps numbers as doubles.
    EXPECT_LT(firstPlayer, int64_t{1} << 53);
    world.Step(3);
    EXPECT_EQ(world.gateOpened, 1);
    // The service's remote settings reached the variable and were stored for offline starts.
    EXPECT_FALSE(ZelTqControllerBase::Instance()->IdfaAuthenticationOnInitialize);
    EXPECT_TRUE(Engine::Prefs::HasKey("settings"));
    EXPECT_FALSE(world.log.Contains(SecretKey));
  }
  const auto first = LoopbackServer::DecodeForm(front.Requests().at(0).body);
  ASSERT_GE(first.size(), 11u);
  EXPECT_EQ(first[1], (std::pair<std::string, std::string>{"secretKey", SecretKey}));
  // Picked by position; the size check above makes the index valid, and the comparison with the
  // second start also checks the field's name.
  const std::string deviceId = first[5].second;
  {
    TqWorld world(Options());
    world.Start();
    ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }, 10.0)) << StatusNames(world.statuses);
    EXPECT_EQ(ZelTq::PlayerId, firstPlayer);
  }
  const auto second = LoopbackServer::DecodeForm(front.Requests().at(1).body);
  EXPECT_EQ(second[5], (std::pair<std::string, std::string>{"deviceId", deviceId}));
}

TEST_F(RealService, AWrongKeyIsRefusedAndRetried) {
  TqWorld::Options options = Options();
  options.server.secretKey = "not-the-key";
  TqWorld world(std::move(options));
  world.Start();
  ASSERT_TRUE(world.StepUntil([&] { return world.statuses.size() >= 2; }, 10.0));
  EXPECT_EQ(StatusNames(world.statuses), "Initializing Failed");
  EXPECT_EQ(ZelTq::PlayerId, 0);
  world.Step(3);
  // A failed start opens the gate too, and just once.
  EXPECT_EQ(world.gateOpened, 1);
}

TEST_F(RealService, AfterGarbageAndAnOutageTheRetryReachesTheService) {
  front.SetHandler([](const LoopbackServer::Request&) {
    return LoopbackServer::Answer{200, "\x01garbage{", false};
  });
  TqWorld world(Options());
  world.Start();
  ASSERT_TRUE(world.StepUntil([&] { return world.statuses.size() >= 2; }, 10.0));
  front.SetHandler([](const LoopbackServer::Request&) { return LoopbackServer::Answer{502, "", false}; });
  // Two statuses come from the garbage answer; the 502 adds Initializing, Retrying and Failed,
  // making five. The last attempt adds three more.
  ASSERT_TRUE(world.StepUntil([&] { return world.statuses.size() >= 5; }, 15.0));
  Forward();
  ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }, 15.0)) << StatusNames(world.statuses);
  EXPECT_EQ(StatusNames(world.statuses),
            "Initializing Failed Initializing Retrying Failed Initializing Retrying Initialized");
  world.Step(3);
  EXPECT_EQ(world.gateOpened, 1);
}

}  // namespace
}  // namespace TqTest
