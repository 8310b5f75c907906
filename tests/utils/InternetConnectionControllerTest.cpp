/*
 * Tests a static connection monitor by changing the reachability that a headless platform reports
 * and stepping engine time. The fixture begins offline and records what StatusChanged raises, so a
 * test can compare the current state with the changes announced.
 */
#include "utils/InternetConnectionController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"

namespace ZelkoUtils {
namespace {

using Engine::NetworkReachability;

class InternetConnectionControllerTest : public ::testing::Test {
 protected:
  // The platform's context starts the monitor unwatched and disconnected (StaticFacades).
  InternetConnectionControllerTest() {
    platform.systemInfo().SetReachability(NetworkReachability::NotReachable);
    changes = InternetConnectionController::StatusChanged.Subscribe([this](bool on) { seen.push_back(on); });
  }

  void Reach(NetworkReachability reachability) { platform.systemInfo().SetReachability(reachability); }

  Engine::HeadlessPlatform platform;
  std::vector<bool> seen;
  // Declared last, so the subscription ends before `seen`, which its callback writes to, is
  // destroyed.
  Engine::Connection changes;
};

TEST_F(InternetConnectionControllerTest, FollowsTheReachabilityWithinASecondAfterInitialize) {
  Reach(NetworkReachability::ReachableViaCarrierDataNetwork);
  platform.Step(3);
  EXPECT_FALSE(InternetConnectionController::HasConnection());  // not watching yet
  InternetConnectionController::Initialize();
  EXPECT_TRUE(InternetConnectionController::HasConnection());
  Reach(NetworkReachability::ReachableViaLocalAreaNetwork);  // still connected: nothing raised
  platform.Step(1, 0.5);
  Reach(NetworkReachability::NotReachable);
  platform.Step(1, 0.5);
  EXPECT_TRUE(InternetConnectionController::HasConnection());  // the poll waits a second
  // These two frames bring the time since the loss to 1.5 s, past the next poll.
  platform.Step(2, 0.5);
  EXPECT_FALSE(InternetConnectionController::HasConnection());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(InternetConnectionControllerTest, AnActionWaitingForTheConnectionRunsOnceAtTheFirstReconnection) {
  int ran = 0;
  InternetConnectionController::DoAfterConnectionAvailable([&] { ++ran; });
  InternetConnectionController::Initialize();
  // Each phase lasts 1.5 s, longer than the poll's second, so a change made before it has been
  // noticed by its end. Initializing while offline must leave the action waiting.
  platform.Step(3, 0.5);
  EXPECT_EQ(ran, 0);
  Reach(NetworkReachability::ReachableViaLocalAreaNetwork);
  platform.Step(3, 0.5);
  EXPECT_EQ(ran, 1);
  Reach(NetworkReachability::NotReachable);
  platform.Step(3, 0.5);
  Reach(NetworkReachability::ReachableViaLocalAreaNetwork);
  platform.Step(3, 0.5);
  // The second reconnection must not run the action again: it was used up by the first.
  EXPECT_EQ(ran, 1);
  InternetConnectionController::DoAfterConnectionAvailable([&] { ++ran; });
  EXPECT_EQ(ran, 2);  // connected: at once
}

}  // namespace
}  // namespace ZelkoUtils
