/*
 * Tests the layering checks in two ways: against the real project, whose manifest and source root
 * come in as macros, and against small made-up inputs with known faults. The project tests load
 * the map afresh for each test and expect empty problem lists. The rule tests write a little tree
 * to a temporary folder, or just parse a manifest string, and compare the exact problem text, so a
 * change of wording in the checks must be repeated here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layering/LayerMap.h"

namespace {

namespace fs = std::filesystem;
using Layering::LayerMap;

std::string Lines(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += "  " + problem + "\n";
  return text;
}

// A fatal assertion cannot be used in a function that returns a value, so a bad manifest records a
// failure and the test goes on with an empty map.
LayerMap MustParse(const std::string& manifest) {
  std::string error;
  auto map = LayerMap::Parse(manifest, &error);
  EXPECT_TRUE(map) << error;
  return map ? *map : LayerMap{};
}

// ---- The project itself, as this build configured it.

class ProjectLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto map = LayerMap::Load(BRAKKOR_LAYER_MANIFEST, &error);
    // A fatal failure in SetUp keeps the test body from running, so no check passes merely because
    // the map is empty.
    ASSERT_TRUE(map) << error;
    _map = *map;
  }
  LayerMap _map;
};

TEST_F(ProjectLayers, EveryIncludeIsADependencyOfItsTarget) {
  auto problems = _map.IncludeProblems(BRAKKOR_SOURCE_ROOT);
  EXPECT_TRUE(problems.empty()) << "includes outside the stated dependencies:\n" << Lines(problems);
}

TEST_F(ProjectLayers, PlatformLibrariesStayInThePlatforms) {
  auto problems = _map.PlatformProblems(BRAKKOR_SOURCE_ROOT);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(ProjectLayers, DependenciesPointDownTheLayers) {
  auto problems = _map.DependencyProblems();
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(ProjectLayers, TheGameAndItsFrameworksAreAllRecorded) {
  for (const char* dir : {"engine/core", "engine/platform/headless", "game/profile", "game/ui/numbers",
                          "game", "leaderboard", "navigation", "app/headless"}) {
    // The owner must be the folder itself. If "game/profile" lost its target, OwnerOf would climb
    // and answer "game". This also guards the include test, which skips files without an owner.
    EXPECT_EQ(_map.OwnerOf(dir), dir) << dir << " has no recorded target";
  }
}

// ---- The checks themselves, on a small tree that breaks each rule once.

class LayerRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the folder keeps the trees of different tests apart, and the removal
    // clears what an interrupted run left behind.
    _root = fs::temp_directory_path() /
            ("layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_root);
  }
  void TearDown() override { fs::remove_all(_root); }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((_root / path).parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // check reads it.
    std::ofstream(_root / path) << text;
  }

  fs::path _root;
};

TEST_F(LayerRules, AnIncludeOutsideTheStatedDependenciesIsNamed) {
  // game_a reaches engine/log through engine_core, while engine_math is recorded but stated by
  // nobody.
  const LayerMap map = MustParse(
      "engine_log engine/log\n"
      "engine_core engine/core engine_log\n"
      "engine_math engine/math\n"
      "game_a game/a engine_core\n");
  Write("engine/log/Debug.h", "#pragma once\n");
  Write("engine/math/Vector.h", "#pragma once\n");
  Write("engine/core/Object.h", "#include \"engine/log/Debug.h\"\n");
  Write("game/a/A.cpp",
        "#include \"engine/core/Object.h\"\n"  // direct dependency
        "#include \"engine/log/Debug.h\"\n"    // through engine_core
        "#include <vector>\n"
        "#include \"engine/math/Vector.h\"\n"  // not stated
        "#include \"game/a/Missing.h\"\n");    // not in the tree: the compiler's business
  const auto problems = map.IncludeProblems(_root);
  ASSERT_EQ(problems.size(), 1u) << Lines(problems);
  EXPECT_EQ(problems[0],
            "game/a/A.cpp:4: includes engine/math/Vector.h but game/a does not depend on engine/math");
}

TEST_F(LayerRules, FilesOfASubFolderBelongToTheNearestTarget) {
  // No target has the folder tests/game/support, so its files fall to tests/game, which states
  // game_x but not game_y.
  const LayerMap map = MustParse(
      "game_x game/x\n"
      "game_y game/y\n"
      "game_tests tests/game game_x\n");
  Write("game/x/X.h", "#pragma once\n");
  Write("game/y/Y.h", "#pragma once\n");
  Write("tests/game/support/Fixture.h", "#include \"game/x/X.h\"\n#include \"game/y/Y.h\"\n");
  // Both files have the owner tests/game, so this include needs no dependency.
  Write("tests/game/XTest.cpp", "#include \"tests/game/support/Fixture.h\"\n");
  const auto problems = map.IncludeProblems(_root);
  ASSERT_EQ(problems.size(), 1u) << Lines(problems);
  EXPECT_EQ(problems[0],
            "tests/game/support/Fixture.h:2: includes game/y/Y.h but tests/game does not depend on game/y");
}

TEST_F(LayerRules, PlatformAndServiceLibrariesAreKeptInTheirFolders) {
  // The platform check never consults the targets, so an empty manifest is enough.
  const LayerMap map = MustParse("");
  Write("engine/platform/sdl/Window.cpp", "#include <SDL.h>\n#include <GLES3/gl3.h>\n");
  Write("app/desktop/main.cpp", "#include <SDL.h>\n");
  Write("server/Db.cpp", "#include <sqlite3.h>\n");
  Write("tests/support/loopback/Server.cpp", "#include <httplib.h>\n");
  Write("game/a/Sneaky.cpp", "#include <SDL.h>\n#include <curl/curl.h>\n");
  Write("tq/Client.cpp", "#include <httplib.h>\n");
  const auto problems = map.PlatformProblems(_root);
  // Both includes of the game file and the one in tq are reported, in sorted file order. The other
  // four files lie in folders allowed to use their libraries.
  ASSERT_EQ(problems.size(), 3u) << Lines(problems);
  EXPECT_EQ(problems[0],
            "game/a/Sneaky.cpp:1: platform library SDL.h outside engine/platform and the platform programs");
  EXPECT_EQ(
      problems[1],
      "game/a/Sneaky.cpp:2: platform library curl/curl.h outside engine/platform and the platform programs");
  EXPECT_EQ(problems[2],
            "tq/Client.cpp:1: service library httplib.h outside server/ and the tests' loopback server");
}

TEST(LayerDependencies, EachBrokenRuleIsNamed) {
  struct Case {
    const char* what;
    const char* manifest;
    const char* problem;  // null: no problem
  };
  // Each faulty manifest may break one rule only, since exactly one problem is expected. The
  // server case points down in rank, 10 to 7, and misc has no dependencies because its rank of -1
  // would make them upward ones. SDL2::SDL2 names no target and is passed over as a system
  // library.
  const Case cases[] = {
      {"down the layers", "engine_core engine/core\ngame_a game/a engine_core SDL2::SDL2\n", nullptr},
      {"up a layer", "utils utils navigation\nnavigation navigation\n",
       "utils (utils) depends on navigation (navigation), a higher layer"},
      {"the game reaching a platform",
       "engine_platform_sdl engine/platform/sdl\ngame_a game/a engine_platform_sdl\n",
       "game_a (game/a) depends on engine_platform_sdl (engine/platform/sdl): only platforms, programs and "
       "tests "
       "reach a platform"},
      {"a program reaching a platform",
       "engine_platform_sdl engine/platform/sdl\nbrakkor app/desktop "
       "engine_platform_sdl\n",
       nullptr},
      {"the service linking the game", "game_a game/a\nserver server game_a\n",
       "server (server) depends on game_a (game/a): the service and the game share no code"},
      {"a folder in no layer", "misc misc\n", "misc (misc) is in no known layer"},
      {"a cycle", "game_a game/a game_b\ngame_b game/b game_a\n",
       "dependency cycle: game_a -> game_b -> game_a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problems = MustParse(c.manifest).DependencyProblems();
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << Lines(problems);
    } else {
      // Fatal, because the next line reads the first element.
      ASSERT_EQ(problems.size(), 1u) << Lines(problems);
      EXPECT_EQ(problems[0], c.problem);
    }
  }
}

TEST(LayerManifest, AMalformedLineIsRefused) {
  // In turn: no folder, an absolute folder, and one name listed twice.
  for (const char* manifest : {"engine_core\n", "engine_core /abs/path\n", "a x\na y\n"}) {
    std::string error;
    EXPECT_FALSE(LayerMap::Parse(manifest, &error)) << manifest;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
