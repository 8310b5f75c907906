#include "app/scene/CameraRig.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scene/MainScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Screen.h"
#include "game/enemies/LevelBuilder.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Levels::LevelBuilder;
using CpiTemplate::Game::Scripts::Models::PlatformType;

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    Engine::GameObject& object = platform.scene().CreateGameObject("Main Camera");
    object.SetTag(std::string(Engine::Camera::MainCameraTag));
    camera = &object.AddComponent<Engine::Camera>();
    camera->SetFieldOfView(50.0f);
    rig = &object.AddComponent<CameraRig>();
    rig->SetFramed(MainScene::FramedPoints());
    rig->Fit();
  }

  Engine::HeadlessPlatform platform;
  Engine::Camera* camera = nullptr;
  CameraRig* rig = nullptr;
};

TEST_F(CameraRigTest, EveryPlatformAndItsApproachingEnemiesAreInViewOnPhonesAndDesktops) {
  struct Case {
    int width, height;
  };
  // A 9:19.5 phone upright and on its side, a desktop window, a tablet.
  const Case cases[] = {{1080, 2340}, {2340, 1080}, {1920, 1080}, {1280, 800}, {1536, 2048}};
  for (const Case& c : cases) {
    Engine::Screen::SetResolution(c.width, c.height);  // the rig refits on the change
    EXPECT_TRUE(rig->AllInView()) << c.width << "x" << c.height;
    for (PlatformType type :
         {PlatformType::Circle, PlatformType::Square, PlatformType::Hexagon, PlatformType::Triangle}) {
      for (Engine::Vector2 corner : LevelBuilder::Outline(type, LevelBuilder::Radius(type), 16)) {
        const Engine::Vector3 v = camera->WorldToViewportPoint({corner.x, 0.0f, corner.y});
        EXPECT_TRUE(v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << c.width << "x" << c.height;
      }
    }
    // As near as the framing allows: a little closer and something leaves the view.
    const Engine::Vector3 position = rig->transform().Position();
    rig->transform().SetPosition(position * 0.95f);
    EXPECT_FALSE(rig->AllInView()) << c.width << "x" << c.height;
    rig->transform().SetPosition(position);
  }
}

TEST_F(CameraRigTest, ScreenRightIsWorldRightAndScreenUpIsWorldForward) {
  // The player reads a drag on the screen as a direction on the ground in exactly this way.
  const Engine::Vector3 centre = camera->WorldToScreenPoint(Engine::Vector3::Zero());
  const Engine::Vector3 right = camera->WorldToScreenPoint({1.0f, 0.0f, 0.0f});
  const Engine::Vector3 forward = camera->WorldToScreenPoint({0.0f, 0.0f, 1.0f});
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 1.0f);
  EXPECT_GT(forward.y, centre.y);
  EXPECT_NEAR(forward.x, centre.x, 1e-3f);
  EXPECT_NEAR(rig->transform().EulerAngles().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace App
