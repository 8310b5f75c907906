/*
 * Checks how an Upgrade is parsed from JSON text, how Setup reconciles its cost table with its
 * maximum level, and how LoadAll collects a folder of assets. The parsing tests pass text and an
 * asset path straight to FromJson. The loading tests first bind a ResourceStore to the global
 * Resources, because LoadAll takes no store of its own, and unbind it right after the load. A
 * refused asset gives no value, and its reason reaches the test through the log, which LogCapture
 * records.
 */
#include "game/ui/Upgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "tests/game/ui/EconomyTestSupport.h"

namespace CpiTemplate::Game::Scripts::Models {
namespace {

using Engine::LogType;

TEST(UpgradeTest, ReadsEveryMemberOfAnAsset) {
  Engine::LogCapture log;
  // The asset also carries an unknown member, "note", which must be ignored without an error. Its
  // two costs against a maximum of 12 show that parsing keeps the table as written; only Setup
  // reconciles the two.
  auto upgrade = Upgrade::FromJson(R"({"Title": "Scale", "Icon": "I", "ButtonBG": "B", "TitleBG": "T",
      "MaximumLevel": 12, "costs": [26, 60], "values": [1, 2, 3], "LockCostArraySetup": true, "note": 1})",
                                   "Upgrades/Scale.json");
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(upgrade->Title, "Scale");
  // The property name is built from the title: "Scale" becomes "Current" + "Scale" + "Level".
  EXPECT_EQ(upgrade->LevelPropertyName(), "CurrentScaleLevel");
  EXPECT_EQ(upgrade->Icon, "I");
  EXPECT_EQ(upgrade->ButtonBG, "B");
  EXPECT_EQ(upgrade->TitleBG, "T");
  EXPECT_EQ(upgrade->MaximumLevel, 12);
  EXPECT_EQ(upgrade->costs, (std::vector<int>{26, 60}));
  EXPECT_EQ(upgrade->values, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(upgrade->LockCostArraySetup);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(UpgradeTest, RefusesBrokenAssetsNamingTheFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // From the third row on, each text has exactly one fault, so the expected message does not
  // depend on which check runs first. 3000000000 is a whole number but exceeds the 32-bit maximum
  // of 2147483647, so it is refused as not an integer.
  const Case cases[] = {
      {"{\"Title\": ", "not valid JSON"},
      {"[1, 2]", "must be an object"},
      {R"({"MaximumLevel": 3})", "missing \"Title\""},
      {R"({"Title": 5, "MaximumLevel": 3})", "\"Title\" must be a string"},
      {R"({"Title": "", "MaximumLevel": 3})", "\"Title\" is empty"},
      {R"({"Title": "Length"})", "missing \"MaximumLevel\""},
      {R"({"Title": "Length", "MaximumLevel": 2.5})", "\"MaximumLevel\" must be an integer"},
      {R"({"Title": "Length", "MaximumLevel": "7"})", "\"MaximumLevel\" must be an integer"},
      {R"({"Title": "Length", "MaximumLevel": 3000000000})", "\"MaximumLevel\" must be an integer"},
      {R"({"Title": "Length", "MaximumLevel": 0})", "\"MaximumLevel\" must be at least 1"},
      {R"({"Title": "Length", "MaximumLevel": 3, "Icon": 4})", "\"Icon\" must be a string"},
      {R"({"Title": "Length", "MaximumLevel": 3, "costs": "26"})", "\"costs\" must be a list of integers"},
      {R"({"Title": "Length", "MaximumLevel": 3, "values": [1, 1.5]})",
       "\"values\" must be a list of integers"},
      {R"({"Title": "Length", "MaximumLevel": 3, "LockCostArraySetup": 1})",
       "\"LockCostArraySetup\" must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each row keeps the messages of earlier rows out of this one.
    Engine::LogCapture log;
    EXPECT_FALSE(Upgrade::FromJson(c.text, "Upgrades/Bad.json"));
    // The JSON reader adds its own line about unreadable text; ours names the asset and the fault.
    std::string ours;
    for (const std::string& line : log.Texts(LogType::Error))
      if (line.find("Upgrades/Bad.json") != std::string::npos) ours += line;
    EXPECT_NE(ours.find(c.fault), std::string::npos) << ours;
    EXPECT_NE(ours.find("the upgrade is skipped"), std::string::npos) << ours;
  }
}

TEST(UpgradeTest, SetupSizesTheCostTableOnceThenFollowsIt) {
  Upgrade upgrade;
  upgrade.MaximumLevel = 4;
  upgrade.costs = {9};
  upgrade.Setup();
  // The table was not locked yet, so Setup replaces it with MaximumLevel zeros. The 9 entered
  // before is lost, and the lock set here is what protects later entries.
  EXPECT_EQ(upgrade.costs, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(upgrade.LockCostArraySetup);
  upgrade.costs = {5, 6, 7};
  upgrade.MaximumLevel = 10;
  upgrade.Setup();  // locked: the table stays and the maximum follows its length
  EXPECT_EQ(upgrade.costs, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(upgrade.MaximumLevel, 3);
}

TEST(UpgradeTest, LoadsTheFolderInListingOrderSkippingBadAssets) {
  EconomyTest::TempAssets assets;
  // The b_ file is written before the a_ file, so the order asserted below cannot come from the
  // order of creation.
  assets.Write("Upgrades/b_Scale.json", R"({"Title": "Scale", "MaximumLevel": 5})");
  assets.Write("Upgrades/a_Length.json", R"({"Title": "Length", "MaximumLevel": 5})");
  assets.Write("Upgrades/c_Broken.json", R"({"Title": "Broken"})");
  assets.Write("Upgrades/readme.txt", "not an asset");
  Engine::ResourceStore store(assets.Root());
  Engine::Resources::Bind(&store);
  Engine::LogCapture log;
  std::vector<Upgrade> upgrades = Upgrade::LoadAll();
  // Resources holds a pointer to the local store, so it is cleared before the assertions: a
  // failing ASSERT returns early and would otherwise leave the pointer dangling for later tests.
  Engine::Resources::Bind(nullptr);
  ASSERT_EQ(upgrades.size(), 2u);
  EXPECT_EQ(upgrades[0].Title, "Length");
  EXPECT_EQ(upgrades[1].Title, "Scale");
  // Exactly one error also proves that readme.txt was passed over silently instead of being parsed
  // and refused.
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("Upgrades/c_Broken.json: missing \"MaximumLevel\""));
}

TEST(UpgradeTest, TheShippedAssetsAreTheThreeUpgradesOfTheProfile) {
  Engine::ResourceStore store(BRAKKOR_ASSETS_DIR);
  Engine::Resources::Bind(&store);
  Engine::LogCapture log;
  std::vector<Upgrade> upgrades = Upgrade::LoadAll();
  Engine::Resources::Bind(nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  std::vector<std::string> properties;
  for (const Upgrade& upgrade : upgrades) {
    properties.push_back(upgrade.LevelPropertyName());
    EXPECT_GT(upgrade.MaximumLevel, 1) << upgrade.Title;
    // Setup on a locked table takes the maximum from the table's length, so a mismatch here would
    // change the number of levels once Setup runs.
    EXPECT_EQ(static_cast<int>(upgrade.costs.size()), upgrade.MaximumLevel) << upgrade.Title;
    EXPECT_TRUE(upgrade.LockCostArraySetup) << upgrade.Title;
    EXPECT_FALSE(upgrade.Icon.empty() || upgrade.ButtonBG.empty() || upgrade.TitleBG.empty())
        << upgrade.Title;
  }
  // The whole list is compared, so adding, removing, renaming or reordering a shipped upgrade
  // fails here.
  EXPECT_EQ(properties,
            (std::vector<std::string>{"CurrentLengthLevel", "CurrentScaleLevel", "CurrentIncomeLevel"}));
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Models
