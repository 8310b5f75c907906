#include "app/scene/MainScene.h"

#include <string>

#include "app/scene/CameraRig.h"
#include "app/scene/SceneStyle.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/CrossfadeBehaviour.h"
#include "game/GameController.h"
#include "game/InGameController.h"
#include "game/LevelBuilder.h"
#include "game/PlayerBuilder.h"
#include "navigation/PanelManager.h"
#include "tq/ZelTqController.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Behaviours::CrossfadeBehaviour;
using CpiTemplate::Game::Scripts::Controllers::GameController;
using CpiTemplate::Game::Scripts::Controllers::InGameController;
using CpiTemplate::Game::Scripts::Levels::LevelBuilder;
using CpiTemplate::Game::Scripts::Models::LevelsData;
using CpiTemplate::Game::Scripts::Models::PlatformType;
using CpiTemplate::Game::Scripts::Player::PlayerBuilder;

Engine::GameObject& FullScreen(Engine::Scene& scene, const std::string& name, Engine::Transform* parent) {
  Engine::GameObject& object = scene.CreateGameObjectWith<Engine::RectTransform>(name, parent);
  auto& rect = static_cast<Engine::RectTransform&>(object.transform());
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  return object;
}

}  // namespace

std::vector<Engine::Vector3> MainScene::FramedPoints() {
  std::vector<Engine::Vector3> points;
  for (PlatformType type :
       {PlatformType::Circle, PlatformType::Square, PlatformType::Hexagon, PlatformType::Triangle}) {
    for (const Engine::Vector3& p : LevelBuilder::SpawnPoints(type)) {
      for (float y : {-1.0f, 0.0f, 1.2f}) points.emplace_back(p.x, y, p.z);
    }
  }
  return points;
}

void MainScene::Build(Engine::Scene& scene, const std::shared_ptr<const LevelsData>& levels) {
  Engine::Scene::ConstructionScope scope(scene);

  Engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.SetTag(std::string(Engine::Camera::MainCameraTag));
  cameraObject.AddComponent<Engine::Camera>().SetFieldOfView(50.0f);
  cameraObject.AddComponent<CameraRig>().SetFramed(FramedPoints());

  scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();

  Engine::GameObject& canvasObject = scene.CreateGameObjectWith<Engine::RectTransform>("Canvas");
  canvasObject.AddComponent<Engine::Canvas>().SetSortingOrder(SceneStyle::InputCanvasOrder);
  PlayerBuilder::BuildInput(scene, canvasObject.transform());
  FullScreen(scene, "Panels", &canvasObject.transform()).AddComponent<ZelkoNavigation::PanelManager>();

  Engine::GameObject& fadeCanvas = scene.CreateGameObjectWith<Engine::RectTransform>("CrossfadeCanvas");
  fadeCanvas.AddComponent<Engine::Canvas>().SetSortingOrder(SceneStyle::CrossfadeCanvasOrder);
  Engine::GameObject& cover = FullScreen(scene, "Crossfade", &fadeCanvas.transform());
  // While it shows, the cover also keeps touches from reaching the game.
  cover.AddComponent<Engine::Image>().SetColor(SceneStyle::CrossfadeColor);
  CrossfadeBehaviour& fade = cover.AddComponent<CrossfadeBehaviour>();
  fade.CrossfadeIn = SceneStyle::CrossfadeIn;
  fade.CrossfadeOut = SceneStyle::CrossfadeOut;

  scene.CreateGameObject("ZelTqController").AddComponent<ZelkoGames::ZelTqController>();

  Engine::GameObject& controllers = scene.CreateGameObject("GameControllers");
  controllers.AddComponent<InGameController>().SetLevels(levels ? levels->LevelList()
                                                                : std::vector<std::string>{});
  controllers.AddComponent<GameController>();
}

}  // namespace App
