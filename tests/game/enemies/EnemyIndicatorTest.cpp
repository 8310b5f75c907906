#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Objects.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "game/enemies/Billboard.h"
#include "game/enemies/EnemyIndicatorBehaviour.h"
#include "game/enemies/EnemyIndicatorController.h"
#include "game/levels/LevelBehaviour.h"
#include "tests/game/support/EnemyTestSupport.h"

namespace EnemyTest {
namespace {

using CpiTemplate::Game::Scripts::Effects::Billboard;
using CpiTemplate::Game::Scripts::Enemies::EnemyIndicatorBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemyIndicatorController;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using Engine::Vector3;

constexpr float Depth = 10.0f;

// A main camera at (0, 0, -10) looking along +z over the default 1080 x 2340 screen, the indicator
// canvas, and bare enemies placed by their viewport point.
class EnemyIndicatorTest : public EnemyWorld {
 protected:
  EnemyIndicatorTest() {
    Engine::GameObject& cam = platform.scene().CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -Depth});
    camera = &cam.AddComponent<Engine::Camera>();
    controller = EnemyBuilder::BuildIndicatorController(platform.scene(), nullptr)
                     .GetComponent<EnemyIndicatorController>();
    Step();
  }

  EnemyBehaviour& EnemyAt(float vx, float vy) {
    Engine::GameObject& go = platform.scene().CreateGameObject("Enemy");
    EnemyBehaviour& enemy = go.AddComponent<EnemyBehaviour>();
    Place(enemy, vx, vy);
    return enemy;
  }
  void Place(EnemyBehaviour& enemy, float vx, float vy) {
    enemy.transform().SetPosition(camera->ViewportToWorldPoint({vx, vy, Depth}));
  }
  std::vector<EnemyIndicatorBehaviour*> Indicators() const {
    std::vector<EnemyIndicatorBehaviour*> live;
    for (auto* i : controller->GetComponentsInChildren<EnemyIndicatorBehaviour>())
      if (!i->IsDestroyRequested()) live.push_back(i);
    return live;
  }
  // Where the indicator stands, as a viewport point.
  Vector3 ViewportOf(const EnemyIndicatorBehaviour& indicator) const {
    return camera->ScreenToViewportPoint(indicator.transform().Position());
  }

  Engine::Camera* camera = nullptr;
  EnemyIndicatorController* controller = nullptr;
};

// Visible means (0.1, 1] on both axes when the enemy climbs; anything else gets a marker, pinned to
// [0.05, 0.95] of the screen. A marker that starts strictly inside (0.05, 0.95) goes at the next step.
TEST_F(EnemyIndicatorTest, AnEnemyThatClimbsOutOfViewGetsAMarkerOnTheEdge) {
  struct Case {
    float vx, vy;
    bool marker;
    float mx, my;  // where it is placed, as a viewport point
  };
  const Case cases[] = {
      {0.5f, 0.5f, false, 0, 0},        {-0.2f, 0.5f, true, 0.05f, 0.5f},  {0.95f, 0.5f, false, 0, 0},
      {1.0f, 1.0f, false, 0, 0},        {1.3f, 0.5f, true, 0.95f, 0.5f},   {0.5f, 1.02f, true, 0.5f, 0.95f},
      {0.5f, -3.0f, true, 0.5f, 0.05f}, {-1.0f, 2.0f, true, 0.05f, 0.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << ", " << c.vy);
    EnemyBehaviour& enemy = EnemyAt(c.vx, c.vy);
    EnemyBehaviour::Climbed.Raise(&enemy);
    std::vector<EnemyIndicatorBehaviour*> markers = Indicators();
    ASSERT_EQ(markers.size(), c.marker ? 1u : 0u);
    if (c.marker) {
      EXPECT_TRUE(Near(ViewportOf(*markers[0]), Vector3(c.mx, c.my, 0.0f), 1e-4f));
      EXPECT_EQ(markers[0]->transform().Parent(), &controller->transform());
      EXPECT_EQ(markers[0]->EnemyTransform(), &enemy.transform());
      EXPECT_TRUE(markers[0]->IsTracking());
    }
    Engine::Destroy(enemy.gameObject());
    Step(2);
    EXPECT_TRUE(Indicators().empty());
  }
}

// On the lower bounds: 0.1 is not visible when climbing, but a marker there is already inside the
// tracking bounds and goes at the next physics step.
TEST_F(EnemyIndicatorTest, AMarkerJustInsideTheTrackingBoundsGoesAtTheNextStep) {
  EnemyBehaviour& enemy = EnemyAt(0.1f, 0.5f);
  EnemyBehaviour::Climbed.Raise(&enemy);
  ASSERT_EQ(Indicators().size(), 1u);
  EXPECT_FALSE(Indicators()[0]->IsTracking());
  Step();
  EXPECT_TRUE(Indicators().empty());
}

// While tracking, the marker follows the enemy along the edge and stays at 0.95 until the enemy is
// strictly inside (0.05, 0.95); then it goes at the next step.
TEST_F(EnemyIndicatorTest, TheMarkerFollowsUntilTheEnemyIsStrictlyInside) {
  EnemyBehaviour& enemy = EnemyAt(1.4f, 0.3f);
  EnemyBehaviour::Climbed.Raise(&enemy);
  ASSERT_EQ(Indicators().size(), 1u);
  EnemyIndicatorBehaviour* marker = Indicators()[0];

  Place(enemy, 1.2f, 0.6f);
  Step();
  EXPECT_TRUE(Near(ViewportOf(*marker), Vector3(0.95f, 0.6f, 0.0f), 1e-4f));
  Place(enemy, 0.95f, 0.7f);
  Step(3);
  ASSERT_EQ(Indicators().size(), 1u);
  EXPECT_TRUE(Near(ViewportOf(*marker), Vector3(0.95f, 0.7f, 0.0f), 1e-4f));

  Place(enemy, 0.9f, 0.7f);
  Step();
  ASSERT_EQ(Indicators().size(), 1u);
  EXPECT_FALSE(marker->IsTracking());
  Step();
  EXPECT_TRUE(Indicators().empty());
}

TEST_F(EnemyIndicatorTest, AMarkerGoesAtTheNextPhysicsStepAfterItsEnemyDies) {
  EnemyBehaviour& enemy = EnemyAt(-0.5f, 0.5f);
  EnemyBehaviour::Climbed.Raise(&enemy);
  Engine::Ref<EnemyIndicatorBehaviour> marker(Indicators().at(0));
  Engine::Destroy(enemy.gameObject());
  Step();  // the enemy is gone at the end of this frame
  EXPECT_TRUE(marker);
  EXPECT_FALSE(marker->IsDestroyRequested());
  Step();  // the next physics step sees it gone
  EXPECT_FALSE(marker);
}

// Every marker goes when the level is completed (won or lost) or the game ends.
TEST_F(EnemyIndicatorTest, AllMarkersGoWhenTheLevelCompletesOrTheGameEnds) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (float vx : {-0.5f, 1.5f, -2.0f}) EnemyBehaviour::Climbed.Raise(&EnemyAt(vx, 0.5f));
    ASSERT_EQ(Indicators().size(), 3u);
    if (round == 0) LevelBehaviour::Completed.Raise(true);
    if (round == 1) LevelBehaviour::Completed.Raise(false);
    if (round == 2) InGameController::GameEnded.Raise(true);
    EXPECT_TRUE(Indicators().empty());
    Step();
  }
}

// An enemy spawned and climbing outside the view gets its marker from its own "Climbed".
TEST_F(EnemyIndicatorTest, ASpawnedEnemyOutOfViewIsMarkedWhenItClimbs) {
  const Vector3 offScreen = camera->ViewportToWorldPoint({1.5f, 0.5f, Depth});
  EnemyBehaviour& enemy = Spawn(offScreen.x, offScreen.z);
  Run(1.9);
  EXPECT_TRUE(Indicators().empty());
  Run(0.2);
  ASSERT_EQ(Indicators().size(), 1u);
  EXPECT_EQ(Indicators()[0]->EnemyTransform(), &enemy.transform());
}

TEST_F(EnemyIndicatorTest, ClampViewportKeepsZ) {
  EXPECT_EQ(EnemyIndicatorBehaviour::ClampViewport({-1.0f, 2.0f, 7.0f}), Vector3(0.05f, 0.95f, 7.0f));
  EXPECT_EQ(EnemyIndicatorBehaviour::ClampViewport({0.3f, 0.04f, -2.0f}), Vector3(0.3f, 0.05f, -2.0f));
}

// The billboard looks the way the camera looks, with no roll, closes in on the camera by 3 units/s
// of game time, and hides after 0.8 s of real time.
TEST_F(EnemyIndicatorTest, ABillboardFacesTheCameraDriftsTowardItAndHides) {
  camera->transform().SetPositionAndRotation({2.0f, 6.0f, -8.0f},
                                             Engine::Quaternion::Euler(25.0f, -20.0f, 30.0f));
  Engine::GameObject& go = platform.scene().CreateGameObject("HitEffect");
  go.transform().SetPosition({1.0f, 0.5f, 1.0f});
  go.AddComponent<Billboard>();
  const float start = Vector3::Distance(go.transform().Position(), camera->transform().Position());

  Step();
  const Vector3 euler = go.transform().EulerAngles();
  EXPECT_NEAR(euler.x, 25.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 340.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Dot(go.transform().Forward(), camera->transform().Forward()), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(go.transform().Position(), camera->transform().Position()),
              start - 3.0f * static_cast<float>(Frame), 1e-4f);

  platform.SetTimeScale(0.0f);
  const Vector3 paused = go.transform().Position();
  Run(0.7);
  EXPECT_TRUE(go.ActiveSelf());
  EXPECT_TRUE(Near(go.transform().Position(), paused));
  Run(0.1 + Frame);
  EXPECT_FALSE(go.ActiveSelf());
}

}  // namespace
}  // namespace EnemyTest
