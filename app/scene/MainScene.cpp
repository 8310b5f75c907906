/*
 * Builds the lasting part of the game: camera, input, panels, popups, crossfade and controllers.
 * The levels are not built here; the in-game controller only receives their list. The picture is
 * stacked by canvas, each with a sorting order from SceneStyle, so what covers what is decided
 * there and not by the order of creation. One OrientationLayout on the panel canvas moves the
 * panels' parts for landscape; it finds them by their path, so it is filled only once the panels
 * exist. Build hands the panels back to its caller.
 */
#include "app/scene/MainScene.h"

#include <string>

#include "analytics/ZelAnalyticsController.h"
#include "app/scene/CameraRig.h"
#include "app/scene/ProfileSoundSetting.h"
#include "app/scene/SceneStyle.h"
#include "app/scene/SdkSettings.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/controllers/CrossfadeBehaviour.h"
#include "game/controllers/GameController.h"
#include "game/controllers/InGameController.h"
#include "game/enemies/LevelBuilder.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/InGamePanel.h"
#include "game/punch/PlayerBuilder.h"
#include "game/ui/OrientationLayout.h"
#include "game/ui/UpgradePanelBehaviour.h"
#include "leaderboard/LeaderboardContent.h"
#include "leaderboard/LeaderboardTableTemplate.h"
#include "navigation/PanelManager.h"
#include "templates/AdUiController.h"
#include "templates/CommonUiController.h"
#include "templates/CommonUiTemplate.h"
#include "tq/ZelTqController.h"
#include "tq/attribution/ZelTQAppsFlyerController.h"

#if BRAKKOR_DEBUG_PAGE
#include "debug/DebugPage.h"
#endif

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Behaviours::CrossfadeBehaviour;
using CpiTemplate::Game::Scripts::Behaviours::UI::UpgradePanelBehaviour;
using CpiTemplate::Game::Scripts::Controllers::GameController;
using CpiTemplate::Game::Scripts::Controllers::InGameController;
using CpiTemplate::Game::Scripts::Levels::LevelBuilder;
using CpiTemplate::Game::Scripts::Models::LevelsData;
using CpiTemplate::Game::Scripts::Models::PlatformType;
using CpiTemplate::Game::Scripts::Player::PlayerBuilder;
using CpiTemplate::Game::Scripts::Utility::OrientationLayout;
using CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardContent;
using CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardTableTemplate;
using Engine::Vector2;
using Game::Scripts::Views::Panels::GameOverPanel;
using Game::Scripts::Views::Panels::GamePanelsTemplate;

// Landscape places (on a 1920 x 1080 reference that widens with the screen): the level's title at the
// top, the combo and praise words to the sides of the platform, the upgrade cards in a column at the
// right edge; on the game-over panel the title above, the league on the left and the reward on the
// right.
void LayOutPanelsForLandscape(OrientationLayout& layout, Engine::CanvasScaler& scaler,
                              const GamePanelsTemplate::Panels& panels) {
  using Placement = OrientationLayout::Placement;
  // Turning the screen swaps the reference's width and height, so a unit keeps its meaning along
  // the long and the short side.
  layout.SetScaler(&scaler, {SceneStyle::ReferenceWidth, SceneStyle::ReferenceHeight},
                   {SceneStyle::ReferenceHeight, SceneStyle::ReferenceWidth});
  // Gives null when the panel is missing, when nothing lies at the path, or when the object there
  // is no RectTransform. The paths must match the names the panel templates use, since a renamed
  // part is no longer found.
  auto find = [](Engine::Component* panel, std::string_view path) -> Engine::RectTransform* {
    if (!panel) return nullptr;
    return dynamic_cast<Engine::RectTransform*>(panel->transform().Find(path));
  };
  // Sets the position alone and leaves the anchors, pivot, size and scale at the defaults of
  // Placement.
  auto centred = [](Vector2 position) {
    Placement p;
    p.position = position;
    return p;
  };
  Placement title;
  // Anchors and pivot all sit at the top centre, so the title's upper edge stays 40 units below
  // the top of the screen, however wide it is.
  title.anchorMin = title.anchorMax = title.pivot = {0.5f, 1.0f};
  title.position = {0.0f, -40.0f};
  layout.Add(find(panels.InGame, "LevelText"), title);
  layout.Add(find(panels.InGame, "ComboText"), centred({-600.0f, 200.0f}));
  layout.Add(find(panels.InGame, "SuccessWords"), centred({600.0f, 200.0f}));
  Placement cards;
  // The column holds on to the middle of the right edge, so it follows that edge when the screen
  // gets wider.
  cards.anchorMin = cards.anchorMax = cards.pivot = {1.0f, 0.5f};
  cards.position = {-30.0f, -60.0f};
  // The size is given before the scale below: 300 units of width show as 210. The height grows
  // with the card spacing, the same value the callback sets for landscape, so the two change
  // together.
  cards.size = Vector2(300.0f, 2.0f * SceneStyle::LandscapeCardSpacing + 380.0f);
  cards.scale = Engine::Vector3::One() * 0.7f;
  layout.Add(find(panels.InGame, "UpgradePanel"), cards);
  if (panels.InGame) {
    // The callback keeps a Ref and not a bare pointer, so it can tell when the upgrade panel has
    // been destroyed and do nothing.
    Engine::Ref<UpgradePanelBehaviour> upgrades(panels.InGame->UpgradePanel());
    layout.OnChanged([upgrades](bool landscape) {
      if (!upgrades) return;
      upgrades->SetSpacing(landscape ? SceneStyle::LandscapeCardSpacing : SceneStyle::CardSpacing);
      upgrades->SetVertical(landscape);
    });
  }

  // The top bar (its coins) moves to the right corner; the panel slides it in along y only.
  Placement top;
  top.anchorMin = top.anchorMax = top.pivot = {1.0f, 1.0f};
  // The height is the panel's own closed position, so the bar is placed where its slide expects
  // it; another value here would disagree with the panel.
  top.position = {0.0f, GameOverPanel::TopAreaClosedY};
  layout.Add(find(panels.GameOver, "TopArea"), top);
  Placement heading = centred({-480.0f, 385.0f});
  heading.size = Vector2(900.0f, 260.0f);
  layout.Add(find(panels.GameOver, "Title"), heading);
  // The emoji and the league table take nearly the same place, as the panel shows the emoji in the
  // table's stead when there are no leagues.
  layout.Add(find(panels.GameOver, "EmojiArea"), centred({-480.0f, -140.0f}));
  layout.Add(find(panels.GameOver, SceneStyle::LeagueAreaName), centred({-480.0f, -125.0f}));
  layout.Add(find(panels.GameOver, "ClaimGroup"), centred({480.0f, -60.0f}));
  layout.Add(find(panels.GameOver, "RejectButton"), centred({480.0f, -390.0f}));
}

}  // namespace

// Collects the spawn points of all four platform shapes, not just the current level's, so one
// camera distance suits every level and does not change between them.
std::vector<Engine::Vector3> MainScene::FramedPoints() {
  std::vector<Engine::Vector3> points;
  for (PlatformType type :
       {PlatformType::Circle, PlatformType::Square, PlatformType::Hexagon, PlatformType::Triangle}) {
    for (const Engine::Vector3& p : LevelBuilder::SpawnPoints(type)) {
      // Each spawn point is taken at three heights, from below the ground to above it, so the
      // camera leaves room for what stands there and not only for the spot on the ground. Four
      // spawn points, for example, give twelve framed points.
      for (float y : {-1.0f, 0.0f, 1.2f}) points.emplace_back(p.x, y, p.z);
    }
  }
  return points;
}

GamePanelsTemplate::Panels MainScene::Build(Engine::Scene& scene,
                                            const std::shared_ptr<const LevelsData>& levels) {
  Engine::Scene::ConstructionScope scope(scene);

  Engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.SetTag(std::string(Engine::Camera::MainCameraTag));
  cameraObject.AddComponent<Engine::Camera>().SetFieldOfView(50.0f);
  // The rig measures through the Camera on the same object and does nothing without one, so the
  // camera is added first. SetFramed only stores the points; they take effect at the next Fit.
  cameraObject.AddComponent<CameraRig>().SetFramed(FramedPoints());

  scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();

  Engine::GameObject& canvasObject = scene.CreateGameObjectWith<Engine::RectTransform>("Canvas");
  // Input has a canvas of its own, apart from the panels, with its own place in the sorting order
  // and no scaler.
  canvasObject.AddComponent<Engine::Canvas>().SetSortingOrder(SceneStyle::InputCanvasOrder);
  PlayerBuilder::BuildInput(scene, canvasObject.transform());

  // The panels are laid out on the reference screen and sit above the level's own canvas, so the
  // game-over panel covers the level's hints and indicator.
  Engine::GameObject& panelCanvas = scene.CreateGameObjectWith<Engine::RectTransform>("PanelCanvas");
  panelCanvas.AddComponent<Engine::Canvas>().SetSortingOrder(SceneStyle::PanelCanvasOrder);
  Engine::CanvasScaler& scaler = panelCanvas.AddComponent<Engine::CanvasScaler>();
  scaler.SetScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({SceneStyle::ReferenceWidth, SceneStyle::ReferenceHeight});
  scaler.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
  // The panel manager has to exist before the panels, as their template is built with it.
  auto& panelManager = Engine::UiBuilder::FullScreen(scene, "Panels", &panelCanvas.transform())
                           .gameObject()
                           .AddComponent<ZelkoNavigation::PanelManager>();
  // Unreadable league content leaves the table without leagues: the game-over panel then shows its
  // emoji instead.
  const LeaderboardContent content = LeaderboardContent::Load();
  // The table sits in an area of its own, larger than it was drawn, so its rows read on a phone.
  const GamePanelsTemplate::Panels panels = GamePanelsTemplate::Build(
      scene, panelManager, [&](Engine::Scene & s, Engine::Transform * parent) -> auto& {
        // LayOutPanelsForLandscape looks this area up by the same name, so the area, and not the
        // table inside it, is what moves.
        Engine::RectTransform& area = Engine::UiBuilder::Element(
            s, std::string(SceneStyle::LeagueAreaName), parent,
            {LeaderboardTableTemplate::Width, LeaderboardTableTemplate::Height}, {0.0f, 40.0f});
        // Scaling the area enlarges the table as a whole; its rows keep the sizes and positions
        // the template gives them.
        area.SetLocalScale(Engine::Vector3::One() * SceneStyle::LeagueTableScale);
        return LeaderboardTableTemplate::Build(s, &area, content);
      });
  // Has to follow the building of the panels, because the parts are looked up at once and not when
  // the screen turns.
  LayOutPanelsForLandscape(panelCanvas.AddComponent<OrientationLayout>(), scaler, panels);

  // The common popups and overlays above the panels, and the controller that opens them.
  ::Game::ZelkoTemplates::UI::CommonUiTemplate::Layout common;
  // The popups use the panels' portrait reference, so both are drawn to the same measure.
  common.referenceWidth = SceneStyle::ReferenceWidth;
  common.referenceHeight = SceneStyle::ReferenceHeight;
  common.popupCanvasOrder = SceneStyle::PopupCanvasOrder;
  common.overlayCanvasOrder = SceneStyle::OverlayCanvasOrder;
  ::Game::ZelkoTemplates::UI::CommonUiTemplate::Build(scene, common, &ProfileSoundSetting::Instance());
  ::Game::ZelkoTemplates::UI::CommonUiController::Initialize();
  ::Game::ZelkoTemplates::UI::AdUiController::Initialize();

#if BRAKKOR_DEBUG_PAGE
  // Built only when BRAKKOR_DEBUG_PAGE is set, like the include above.
  ZelkoDebug::DebugPage::Create(scene, SceneStyle::DebugCanvasOrder,
                                {SceneStyle::ReferenceWidth, SceneStyle::ReferenceHeight});
#endif

  Engine::GameObject& fadeCanvas = scene.CreateGameObjectWith<Engine::RectTransform>("CrossfadeCanvas");
  fadeCanvas.AddComponent<Engine::Canvas>().SetSortingOrder(SceneStyle::CrossfadeCanvasOrder);
  Engine::GameObject& cover =
      Engine::UiBuilder::FullScreen(scene, "Crossfade", &fadeCanvas.transform()).gameObject();
  // While it shows, the cover also keeps touches from reaching the game.
  cover.AddComponent<Engine::Image>().SetColor(SceneStyle::CrossfadeColor);
  CrossfadeBehaviour& fade = cover.AddComponent<CrossfadeBehaviour>();
  // The fade times are fields set after the component is added, so they replace its own defaults.
  fade.CrossfadeIn = SceneStyle::CrossfadeIn;
  fade.CrossfadeOut = SceneStyle::CrossfadeOut;

  // Before the backend controller, so "FirstOpen" is the first step waiting for the player id.
  scene.CreateGameObject("ZelAnalyticsController").AddComponent<ZelkoAnalytics::ZelAnalyticsController>();
  // BackendSettings::Apply hands its settings to this controller, so it must be called before the
  // scene is built.
  scene.CreateGameObject("ZelTqController").AddComponent<ZelkoGames::ZelTqController>();
  // Read once here; the attribution controller gets both its key and its application identifier
  // from this one copy.
  const SdkSettings sdkSettings = SdkSettings::FromEnvironment();
  sdkSettings.ApplyStandIns();
  auto& attribution = scene.CreateGameObject("ZelTQAppsFlyerController")
                          .AddComponent<ZelkoTQAppsFlyer::ZelTQAppsFlyerController>();
  attribution.DevToken = sdkSettings.attributionDevKey;
  attribution.ApplicationIdentifier = sdkSettings.applicationIdentifier;

  Engine::GameObject& controllers = scene.CreateGameObject("GameControllers");
  // Without level data the controller gets an empty list, so the rest of the scene can still be
  // built.
  controllers.AddComponent<InGameController>().SetLevels(levels ? levels->LevelList()
                                                                : std::vector<std::string>{});
  controllers.AddComponent<GameController>();
  return panels;
}

}  // namespace App
