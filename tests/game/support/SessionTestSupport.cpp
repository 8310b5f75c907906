/*
 * Builds the scene in which the game's session loop runs under test, and answers questions about
 * what happened in it. The constructor stores the player level, registers level templates,
 * subscribes to the level and game events, and then creates the panels, the cover and the
 * controllers. Events and panel openings go into one shared journal, so their relative order can
 * be checked with IndexOf. The destructor drops the subscriptions before it shuts the platform
 * down.
 */
#include "tests/game/support/SessionTestSupport.h"

#include <algorithm>

#include "game/levels/LevelTemplate.h"

namespace SessionTest {

SessionWorld::SessionWorld(Setup setup) {
  // Written before the controllers are created, so the level is already stored when they first
  // run.
  Engine::Prefs::SetInt("PlayerLevel", setup.playerLevel);

  // Registered apart from `levelList`, so a test can list a level that has no template, or the
  // reverse. The factory copies `name` because it may run long after this loop.
  for (const std::string& name : setup.templates) {
    platform.runtime().resources().RegisterTemplate(
        CpiTemplate::Game::Scripts::Models::LevelTemplate::PathOf(name),
        [name](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
          Engine::GameObject& root = scene.CreateGameObject("Level_" + name, parent);
          root.AddComponent<LevelBehaviour>();
          root.AddComponent<LevelMarker>().name = name;
          return root;
        });
  }

  // Subscribed before the scene is built, so that an event raised during construction is recorded
  // as well.
  _connections.push_back(LevelBehaviour::Loaded.Subscribe([this] { journal.push_back("Loaded"); }));
  _connections.push_back(LevelBehaviour::Started.Subscribe([this] { journal.push_back("Started"); }));
  _connections.push_back(LevelBehaviour::Completed.Subscribe(
      [this](bool won) { journal.push_back(won ? "Completed won" : "Completed lost"); }));
  _connections.push_back(LevelBehaviour::Disposing.Subscribe([this] { journal.push_back("Disposing"); }));
  _connections.push_back(
      InGameController::GameStarted.Subscribe([this] { journal.push_back("GameStarted"); }));
  _connections.push_back(InGameController::GameEnded.Subscribe(
      [this](bool won) { journal.push_back(won ? "GameEnded won" : "GameEnded lost"); }));

  Engine::Scene& scene = platform.scene();
  // Stays open until the constructor returns, so it also covers the fields and references set
  // after AddComponent.
  Engine::Scene::ConstructionScope scope(scene);
  scene.CreateGameObject("TqController").AddComponent<ZelkoGames::ZelTqController>();

  Engine::GameObject& canvas = scene.CreateGameObjectWith<Engine::RectTransform>("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  Engine::GameObject& panelRoot =
      scene.CreateGameObjectWith<Engine::RectTransform>("Panels", &canvas.transform());
  panels = &panelRoot.AddComponent<ZelkoNavigation::PanelManager>();
  // Gives the view its journal and hides it before the manager learns of it. `auto*` lets the
  // lambda take both panel classes.
  auto addPanel = [&](const std::string& type, auto* view) {
    view->journal = &journal;
    view->gameObject().SetActive(false);
    panels->AddDefinition(type, view);
  };
  for (const char* type : {"LoadingPanel", "InGamePanel"}) {
    Engine::GameObject& object =
        scene.CreateGameObjectWith<Engine::RectTransform>(type, &panelRoot.transform());
    addPanel(type, &object.AddComponent<JournalPanel>());
  }
  // Without it `gameOver` stays null and the manager has no "GameOverPanel" definition.
  if (setup.gameOverPanel) {
    Engine::GameObject& object =
        scene.CreateGameObjectWith<Engine::RectTransform>("GameOverPanel", &panelRoot.transform());
    gameOver = &object.AddComponent<TestGameOverPanel>();
    addPanel("GameOverPanel", gameOver);
  }

  Engine::GameObject& coverObject =
      scene.CreateGameObjectWith<Engine::RectTransform>("Crossfade", &canvas.transform());
  cover = &coverObject.AddComponent<Engine::Image>();
  cover->SetColor(Engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
  fade = &coverObject.AddComponent<CrossfadeBehaviour>();
  fade->CrossfadeIn = CoverIn;
  fade->CrossfadeOut = CoverOut;

  scene.CreateGameObject("Tutorials")
      .AddComponent<CpiTemplate::Game::Scripts::Tutorials::TutorialController>();
  Engine::GameObject& controllers = scene.CreateGameObject("GameControllers");
  inGame = &controllers.AddComponent<InGameController>();
  inGame->SetLevels(setup.levelList);
  game = &controllers.AddComponent<GameController>();
}

SessionWorld::~SessionWorld() {
  // Dropped first, so that whatever Quit raises, such as a level being disposed, no longer reaches
  // the journal.
  _connections.clear();
  platform.Quit();
}

// Gives "" both when no level is loaded and when the loaded one has no marker, that is, was not
// built by the templates above.
std::string SessionWorld::LoadedLevel() const {
  LevelBehaviour* level = inGame->CurrentLevel();
  LevelMarker* marker = level ? level->GetComponent<LevelMarker>() : nullptr;
  return marker ? marker->name : "";
}

int SessionWorld::Count(const std::string& entry) const {
  // Matches whole entries, so the outcome must be included: "GameEnded won" is found, "GameEnded"
  // is not.
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

int SessionWorld::IndexOf(const std::string& entry) const {
  // The first occurrence. A missing entry gives -1, which is less than a real index, so an order
  // check should also make sure that the earlier entry exists.
  auto found = std::find(journal.begin(), journal.end(), entry);
  return found == journal.end() ? -1 : static_cast<int>(found - journal.begin());
}

}  // namespace SessionTest
