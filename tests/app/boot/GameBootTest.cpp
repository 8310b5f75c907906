/*
 * Boots the game without a display and checks what comes up: the scene, templates and levels, the
 * seeding of random numbers, the back key, the behaviour without assets, and the SDK calls
 * recorded on disk. Tests that need a running game build a HeadlessSession, ask its boot object
 * for errors and levels, then step its platform until the wanted state is reached. The random
 * generator, the environment and the controller instance are shared by the process, so tests that
 * change the first two put them back.
 */
#include "app/boot/GameBoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/SdkCalls.h"
#include "game/controllers/InGameController.h"
#include "game/levels/LevelTemplate.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Controllers::InGameController;
using CpiTemplate::Game::Scripts::Models::LevelTemplate;

// The fixed seed makes two runs comparable. Tests that need a player or a data folder change their
// own copy.
HeadlessArguments Idle() {
  HeadlessArguments arguments;
  arguments.seed = 3;
  arguments.speed = true;
  return arguments;
}

// The scene as a list of lines: each object's depth, name and component types, in hierarchy order.
void Describe(const Engine::GameObject& object, int depth, std::vector<std::string>& lines) {
  std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + object.Name();
  // The text of typeid names differs between compilers, which does no harm here because it is only
  // compared with text from the same process.
  for (const auto& component : object.Components()) line += std::string(" ") + typeid(*component).name();
  lines.push_back(line);
  // Parents come before their children, and each level adds two spaces, so a grandchild of a root
  // starts with four. An object moved under another parent therefore changes the list even if its
  // name stays the same.
  for (const Engine::Transform* child : object.transform().Children())
    Describe(child->gameObject(), depth + 1, lines);
}

std::vector<std::string> Describe(const Engine::Scene& scene) {
  std::vector<std::string> lines;
  for (const Engine::GameObject* root : scene.RootObjects()) Describe(*root, 0, lines);
  return lines;
}

// Gives an empty string while there is no panel manager or no active view, so it can be polled
// from the first frame on.
std::string ActivePanel() {
  ZelkoNavigation::PanelManager* panels = ZelkoNavigation::Nav::Panel();
  return panels && panels->ActiveView ? panels->ActiveView->ContentType : "";
}

// What one boot gave: the scene as built and once the first level runs, the templates, the levels.
struct Booted {
  std::vector<std::string> built, playing;
  std::vector<std::string> templates;
  std::vector<std::string> levels;
  std::string levelLoaded;
};

// Runs one session from boot to its first level and keeps only strings, which stay valid after the
// session has been destroyed.
Booted BootAndPlay() {
  Booted booted;
  HeadlessSession session(Idle());
  EXPECT_TRUE(session.Booted()) << session.boot().Error();
  EXPECT_TRUE(session.boot().Error().empty());
  // A failed boot has no level list, and Levels() is dereferenced below. The caller notices the
  // empty record by its empty levels.
  if (!session.Booted()) return booted;
  booted.built = Describe(session.platform().scene());
  booted.templates = session.platform().runtime().resources().TemplatePaths();
  booted.levels = session.boot().Levels()->LevelList();
  EXPECT_TRUE(session.platform().StepUntil(
      [] { return InGameController::Instance() && InGameController::Instance()->CurrentLevel(); }, 600));
  booted.playing = Describe(session.platform().scene());
  booted.levelLoaded = InGameController::Instance()->CurrentLevel()->gameObject().Name();
  return booted;
}

// A second game in one process (a test after a test, the runner after a run) starts as the first did.
TEST(GameBootTest, BootingTwiceInOneProcessGivesTheSameSceneTemplatesAndLevels) {
  // The first session has ended before the second starts, so this compares games run one after the
  // other, not side by side.
  const Booted first = BootAndPlay();
  const Booted second = BootAndPlay();
  // Also protects first.levels.front() at the end of the test, which needs at least one level.
  ASSERT_FALSE(first.levels.empty());
  for (const std::string& level : first.levels) {
    EXPECT_NE(std::find(first.templates.begin(), first.templates.end(), LevelTemplate::PathOf(level)),
              first.templates.end())
        << "no template for level " << level;
  }
  EXPECT_EQ(second.built, first.built);
  EXPECT_EQ(second.templates, first.templates);
  EXPECT_EQ(second.levels, first.levels);
  EXPECT_EQ(second.playing, first.playing);
  EXPECT_EQ(second.levelLoaded, first.levelLoaded);
  // The object is named after the first listed level: if that were "1", the object would have to
  // be "Level_1".
  EXPECT_EQ(first.levelLoaded, "Level_" + first.levels.front());
}

// Without a seed every session starts its generator somewhere new (rewards and league names differ);
// with one it replays exactly.
TEST(GameBootTest, SessionsDrawDifferentlyUnlessASeedReplaysOne) {
  // The process generator is shared with the other tests, so its state is saved here and restored
  // at the end.
  const Engine::RandomGenerator::State saved = Engine::Random::ProcessGenerator().GetState();
  auto draws = [](std::optional<uint32_t> seed) {
    // Seeding comes before the context is created, because the values are drawn from that
    // context's generator.
    GameBoot::SeedRandom(seed);
    Engine::Context context;
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) values.push_back(context.Generator().Value());
    return values;
  };
  // Four values are compared as a whole, so two unseeded runs matching by chance is very unlikely.
  EXPECT_NE(draws(std::nullopt), draws(std::nullopt));
  EXPECT_EQ(draws(7u), draws(7u));
  EXPECT_NE(draws(7u), draws(8u));
  // SeedRandom returns the seed it was given.
  EXPECT_EQ(GameBoot::SeedRandom(12345u), 12345u);
  Engine::Random::ProcessGenerator().SetState(saved);
}

// Points BRAKKOR_ASSETS_DIR somewhere for the test's length.
class AssetsDirectoryOverride {
 public:
  explicit AssetsDirectoryOverride(const std::string& directory) {
    // The old value is copied before setenv, since the pointer from getenv may not stay valid once
    // the variable changes. An optional keeps unset apart from set but empty, so the destructor
    // can restore either one.
    if (const char* value = std::getenv(Name)) _previous = value;
    ::setenv(Name, directory.c_str(), 1);
  }
  ~AssetsDirectoryOverride() {
    if (_previous) {
      ::setenv(Name, _previous->c_str(), 1);
    } else {
      ::unsetenv(Name);
    }
  }
  // A copy would restore the variable a second time, and possibly too early.
  AssetsDirectoryOverride(const AssetsDirectoryOverride&) = delete;
  AssetsDirectoryOverride& operator=(const AssetsDirectoryOverride&) = delete;

 private:
  static constexpr const char* Name = "BRAKKOR_ASSETS_DIR";
  std::optional<std::string> _previous;
};

TEST(GameBootTest, AMissingAssetsFolderKeepsTheGameOnItsLoadingScreenWithAnErrorNamingTheFile) {
  // The process id keeps the name apart from those of parallel runs. The folder is never created
  // here.
  const std::string missing = ::testing::TempDir() + "brakkor-no-assets-" + std::to_string(::getpid());
  // Declared before the session, so the variable is set when the game boots and restored only
  // after the session has gone.
  AssetsDirectoryOverride assets(missing);
  ASSERT_EQ(GameBoot::AssetsDirectory(), missing);
  Engine::LogCapture log;
  HeadlessSession session(Idle());
  EXPECT_FALSE(session.Booted());
  EXPECT_EQ(session.boot().Levels(), nullptr);
  EXPECT_NE(session.boot().Error().find("'" + missing + "/levels.json'"), std::string::npos)
      << session.boot().Error();
  EXPECT_FALSE(log.Texts(Engine::LogType::Error).empty());

  // The game still runs: the scene is there and waits on its loading screen.
  ASSERT_NE(session.panels().Loading, nullptr);
  // Many steps are run so that a late change of panel would show up too.
  session.platform().Step(300);
  EXPECT_EQ(ActivePanel(), "LoadingPanel");
  EXPECT_TRUE(log.Contains("The game cannot start: there is no level to play."));
}

// A minimal platform with a back key: it stores the handler it is given, so the test can press the
// key by calling it.
struct PlatformWithBackKey {
  std::function<void()> escape;
  void SetEscapeHandler(std::function<void()> handler) { escape = std::move(handler); }
};

TEST(GameBootTest, ThePlatformsBackKeyIsBoundWhereThereIsOne) {
  // Both checks are made at compile time: one platform type has a back key and the headless one
  // has none.
  static_assert(GameBoot::HasBackKey<PlatformWithBackKey>);
  static_assert(!GameBoot::HasBackKey<Engine::HeadlessPlatform>);
  PlatformWithBackKey platform;
  GameBoot::Bind(platform);
  // Calling an empty std::function throws, so the test stops here if nothing was bound.
  ASSERT_TRUE(platform.escape);
  // Without a popup manager in the scene the back key has nothing to close.
  platform.escape();
}

// The game has no popup the back key could close: it leaves the panel in front as it is.
TEST(GameBootTest, TheBackKeyLeavesThePanelInFrontOpen) {
  HeadlessSession session(Idle());
  ASSERT_TRUE(session.Booted());
  ASSERT_TRUE(session.platform().StepUntil([] { return ActivePanel() == "InGamePanel"; }, 600));
  GameBoot::Back();
  // Gives a panel that was told to close time to do so before the check.
  session.platform().Step(60);
  EXPECT_EQ(ActivePanel(), "InGamePanel");
}

TEST(GameBootTest, TheBootedGameRunsTheSdkStandInsAndRecordsTheirCallsInTheDataFolder) {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/brakkor-boot-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  {
    // The session lives only in this inner block, so the file is read after the session has been
    // destroyed.
    HeadlessArguments arguments = Idle();
    arguments.player = HeadlessArguments::Player::Bot;
    arguments.dataDirectory = folder;
    arguments.offline = true;
    HeadlessSession session(arguments);
    ASSERT_TRUE(session.Booted());
    ASSERT_EQ(session.PlayLevels(1).size(), 1u);
  }
  std::ifstream in(folder + "/" + std::string(Engine::SdkCalls::FileName));
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a malformed line gives a discarded value instead of throwing, and the
    // next check then fails and prints that line.
    const auto record = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(record.is_object()) << line;
    std::string call = record["service"].get<std::string>() + " " + record["call"].get<std::string>();
    // Event calls get their event name added, as in "attribution sendEvent FirstSession". Other
    // calls stay as service and call.
    if (record["call"] == "sendEvent" || record["call"] == "customEvent")
      call += " " + record["args"]["eventName"].get<std::string>();
    calls.push_back(call);
  }
  std::filesystem::remove_all(folder);
  // Only presence is checked, so order, repeats and further calls do not matter.
  for (const char* expected :
       {"social init", "social activateApp", "attribution initSdk", "attribution startSdk",
        "attribution answerConversionData", "attribution sendEvent FirstSession",
        "engine-analytics customEvent FirstLevelCompleted"}) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
  }
}

}  // namespace
}  // namespace App
