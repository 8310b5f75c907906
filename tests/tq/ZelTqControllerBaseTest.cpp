#include "tq/ZelTqControllerBase.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqController.h"

namespace ZelkoTQ {
namespace {

// The platform's context starts with the gate closed and ends with it (StaticFacades).
class ZelTqControllerBaseTest : public ::testing::Test {
 protected:
  void AddController() {
    platform.scene().CreateGameObject("Tq").AddComponent<ZelkoGames::ZelTqController>();
  }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
};

TEST_F(ZelTqControllerBaseTest, TheGateOpensOnePhysicsStepAfterStartAsIfOffline) {
  int opened = 0;
  ZelTqControllerBase::DoAfterInitialized([&] { ++opened; });
  AddController();
  EXPECT_FALSE(ZelTqControllerBase::IsInitialized());
  // One physics step (0.02 s) of game time after the controller's first frame, not before.
  ASSERT_TRUE(platform.StepUntil([] { return ZelTqControllerBase::IsInitialized(); }, 100, 0.005));
  EXPECT_GE(platform.Now(), 0.025 - 1e-9);
  EXPECT_LE(platform.Now(), 0.05 + 1e-9);
  EXPECT_EQ(opened, 1);
  platform.Step(10);
  EXPECT_EQ(opened, 1);

  ZelTqControllerBase::DoAfterInitialized([&] { ++opened; });
  EXPECT_EQ(opened, 2);
}

TEST_F(ZelTqControllerBaseTest, TheGateStaysClosedWhileTheGameIsPausedAtBoot) {
  int opened = 0;
  ZelTqControllerBase::DoAfterInitialized([&] { ++opened; });
  AddController();
  platform.SetTimeScale(0.0f);
  platform.Step(30);
  EXPECT_EQ(opened, 0);
  platform.SetTimeScale(1.0f);
  platform.Step(2);
  EXPECT_EQ(opened, 1);
}

TEST_F(ZelTqControllerBaseTest, WritingTheCurrentValueRaisesNothing) {
  int raised = 0;
  Engine::Connection counting = ZelTqControllerBase::Initialized.Subscribe([&] { ++raised; });
  ZelTqControllerBase::SetIsInitialized(false);
  EXPECT_EQ(raised, 0);
  ZelTqControllerBase::SetIsInitialized(true);
  ZelTqControllerBase::SetIsInitialized(true);
  EXPECT_EQ(raised, 1);
}

TEST_F(ZelTqControllerBaseTest, ProgressStandInsWriteOneLineEach) {
  ZelTq::PlayerProgress().StartProgress();
  ZelTq::PlayerProgress().StopProgress(1);
  ZelTq::PlayerProgress().StopProgress(0);
  EXPECT_EQ(
      log.Texts(Engine::LogType::Log),
      (std::vector<std::string>{"[ZelTq] StartProgress (not reported: no backend client yet)",
                                "[ZelTq] StopProgress status 1 (not reported: no backend client yet)",
                                "[ZelTq] StopProgress status 0 (not reported: no backend client yet)"}));
}

}  // namespace
}  // namespace ZelkoTQ
