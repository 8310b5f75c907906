/*
 * Checks how the store builds object trees from registered templates and reads text assets from a
 * folder. Template tests need a context for its scene but no files, so their store is given a path
 * that does not exist. File tests write into a temporary directory that is removed when the test
 * ends. Failures are checked through both the returned value and the captured log.
 */
#include "engine/resources/ResourceStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Context.h"
#include "engine/log/LogCapture.h"

namespace fs = std::filesystem;
using Engine::GameObject;
using Engine::ResourceStore;

namespace {

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/brakkor-assets-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
  void Write(const std::string& relative, const std::string& text) const {
    // The stream does not create folders, so they have to exist before the file is opened.
    fs::create_directories(fs::path(path / relative).parent_path());
    std::ofstream(path / relative) << text;
  }
  fs::path path;
};

// Counts the children its object has when it wakes up.
struct ChildCounter : Engine::Behaviour {
  // A start value no test expects, so an Awake that never ran is not mistaken for a count.
  size_t childrenAtAwake = 99;
  void Awake() override { childrenAtAwake = transform().ChildCount(); }
};

}  // namespace

// The counter is added before the two children, so waking it at that moment would record 0 instead
// of 2.
TEST(ResourceStoreTest, TemplatesWakeUpOnlyOnceTheWholeTreeIsBuilt) {
  Engine::Context context;
  ResourceStore store("/nonexistent");
  store.RegisterTemplate("Levels/Level_1",
                         [](Engine::Scene& scene, Engine::Transform* parent) -> GameObject& {
                           GameObject& root = scene.CreateGameObject("Level_1", parent);
                           root.AddComponent<ChildCounter>();
                           scene.CreateGameObject("Platform", &root.transform());
                           scene.CreateGameObject("Player", &root.transform());
                           return root;
                         });
  GameObject* level = store.Instantiate("Levels/Level_1", context.scene());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetComponent<ChildCounter>()->childrenAtAwake, 2u);
  EXPECT_TRUE(level->ActiveInHierarchy());

  Engine::LogCapture log;
  EXPECT_EQ(store.Instantiate("Levels/Level_404", context.scene()), nullptr);
  EXPECT_TRUE(log.Contains("Levels/Level_404"));
}

TEST(ResourceStoreTest, FolderListingIsSortedByNameAndFiltered) {
  // Written out of alphabetical order, so the expected order cannot come from creation order.
  TempDir dir;
  dir.Write("Upgrades/Scale.json", "{\"s\":1}");
  dir.Write("Upgrades/Income.json", "{\"i\":1}");
  dir.Write("Upgrades/Length.json", "{\"l\":1}");
  dir.Write("Upgrades/notes.txt", "ignored");
  ResourceStore store(dir.path.string());
  auto assets = store.LoadAllText("Upgrades");
  ASSERT_EQ(assets.size(), 3u);
  EXPECT_EQ(assets[0].name, "Income");
  EXPECT_EQ(assets[1].name, "Length");
  EXPECT_EQ(assets[2].name, "Scale");
  EXPECT_EQ(assets[2].text, "{\"s\":1}");
}

TEST(ResourceStoreTest, PathsThatLeaveTheAssetsFolderAreRefused) {
  TempDir dir;
  dir.Write("inside.json", "{}");
  // The root is a subfolder, so inside.json exists just outside it: two of the paths lead to a
  // real file and must fail because of where they lead.
  ResourceStore store((dir.path / "sub").string());
  fs::create_directories(dir.path / "sub");
  Engine::LogCapture log;
  for (const char* path : {"../inside.json", "/etc/passwd", "a/../../inside.json", "", "a\\..\\b"}) {
    EXPECT_FALSE(store.LoadText(path).has_value()) << path;
  }
  EXPECT_EQ(log.Count(Engine::LogType::Error), 5u);
  // Comes after the error count, which therefore covers only the five refused paths and not an
  // ordinary missing file.
  EXPECT_FALSE(store.LoadText("missing.json").has_value());
}
