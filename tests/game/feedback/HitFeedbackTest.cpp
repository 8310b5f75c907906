#include "game/feedback/HitFeedback.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/time/Time.h"
#include "game/punch/PunchBehaviour.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {
namespace {

class HitFeedbackTest : public ::testing::Test {
 protected:
  static constexpr double Frame = 0.01;

  HitFeedbackTest() {
    Engine::GameObject& cameraObject = platform.scene().CreateGameObject("Main Camera");
    cameraObject.SetTag(std::string(Engine::Camera::MainCameraTag));
    cameraObject.AddComponent<Engine::Camera>();
    camera = &cameraObject.transform();
    camera->SetPosition(rest);
    feedback = &platform.scene().CreateGameObject("Feedback").AddComponent<HitFeedback>();
    platform.Step(1, Frame);
  }
  void Run(double seconds) { platform.Step(static_cast<int>(seconds / Frame + 0.5), Frame); }
  void Hit() { Player::PunchBehaviour::EnemyHit.Raise(nullptr, Engine::Vector3(3.0f, 0.0f, 0.0f), 1.0f); }

  Engine::HeadlessPlatform platform;
  Engine::Transform* camera = nullptr;
  HitFeedback* feedback = nullptr;
  const Engine::Vector3 rest{0.0f, 12.0f, -10.0f};
};

// A landed punch shakes the camera and comes back to rest; game time nearly stops for a blink and
// then runs at the scale it had.
TEST_F(HitFeedbackTest, AHitShakesTheCameraAndStopsTimeForABlink) {
  Hit();
  EXPECT_TRUE(feedback->Stopping());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), HitFeedback::HitStopScale);
  Run(0.03);
  EXPECT_GT((camera->Position() - rest).Magnitude(), 1e-3f) << "the camera moves";
  EXPECT_LE((camera->Position() - rest).Magnitude(), HitFeedback::ShakeStrength + 1e-3f);
  Run(0.05);
  EXPECT_FALSE(feedback->Stopping());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  Run(0.3);
  EXPECT_EQ(camera->Position(), rest);
}

// Shakes in a row never drift the camera; a pause set during the stop stands; a paused game stays
// paused through a hit.
TEST_F(HitFeedbackTest, RepeatedHitsAndPausesLeaveTheCameraAndTheTimeScaleAlone) {
  for (int i = 0; i < 5; ++i) {
    Hit();
    Run(0.07);
  }
  Run(0.4);
  EXPECT_EQ(camera->Position(), rest);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);

  Hit();
  Engine::Time::SetTimeScale(0.0f);  // paused during the stop
  Run(0.2);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
  Hit();
  EXPECT_FALSE(feedback->Stopping());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
  Engine::Time::SetTimeScale(1.0f);

  Hit();
  feedback->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f) << "switched off mid-stop: time runs on";
  EXPECT_EQ(camera->Position(), rest);
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
