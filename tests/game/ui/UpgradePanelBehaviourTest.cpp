/*
 * Checks that a panel turns upgrade asset files into a row of buttons and rebuilds them when
 * upgrades are reset. The fixture writes three JSON assets, and Panel installs a template that
 * notes the time of each button build. Tests raise the profile's reset event, run frames and
 * compare the noted times, the panel's list and the buttons present in the scene.
 */
#include "game/ui/UpgradePanelBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UpgradeButtonTemplate.h"
#include "tests/game/ui/EconomyTestSupport.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {
namespace {

using Engine::LogType;

class UpgradePanelTest : public EconomyTest::EconomyFixture {
 protected:
  // Runs after the base fixture has created the assets folder and before a test calls Panel, so
  // the files exist when the panel reads them. Their numeric prefixes give the expected button
  // order.
  UpgradePanelTest() {
    assets.Write("Upgrades/01_Length.json", R"({"Title": "Length", "MaximumLevel": 20})");
    assets.Write("Upgrades/02_Scale.json", R"({"Title": "Scale", "MaximumLevel": 15})");
    assets.Write("Upgrades/03_Income.json", R"({"Title": "Income", "MaximumLevel": 40})");
  }

  // The panel as the scene builds it: the template is counted, so every rebuild shows.
  UpgradePanelBehaviour& Panel() {
    Engine::Scene::ConstructionScope scope(scene());
    Engine::GameObject& go = scene().CreateGameObjectWith<Engine::RectTransform>("UpgradePanel");
    auto& panel = go.AddComponent<UpgradePanelBehaviour>();
    panel.SetButtonTemplate([this](Engine::Transform& parent) {
      buildTimes.push_back(platform.Now());
      return &UpgradeButtonTemplate::Build(parent);
    });
    return panel;
  }
  std::vector<std::string> Titles(const UpgradePanelBehaviour& panel) const {
    std::vector<std::string> titles;
    for (const auto& button : panel.Buttons()) titles.push_back(button->TitleText()->text());
    return titles;
  }
  // Searches the scene, not the panel's list, so buttons left over from an earlier rebuild are
  // counted too.
  size_t LiveButtons() { return scene().FindObjectsOfType<UpgradeButtonBehaviour>().size(); }

  // One entry per button built, so three entries make one rebuild with the three standard assets.
  std::vector<double> buildTimes;
};

TEST_F(UpgradePanelTest, BuildsOneButtonPerAssetInListingOrderWhenCreated) {
  UpgradePanelBehaviour& panel = Panel();
  EXPECT_EQ(Titles(panel), (std::vector<std::string>{"Length", "Scale", "Income"}));
  for (const auto& button : panel.Buttons()) {
    EXPECT_EQ(&button->transform().Root(), &panel.transform());
    EXPECT_EQ(button->CostText()->text(), "26");
  }
  auto position = [&](size_t i) {
    return static_cast<Engine::RectTransform&>(panel.Buttons()[i]->transform()).AnchoredPosition().x;
  };
  // The row is centred on the panel: with three buttons the offsets are -1, 0 and 1 times the
  // spacing.
  EXPECT_FLOAT_EQ(position(0), -panel.Spacing());
  EXPECT_FLOAT_EQ(position(1), 0.0f);
  EXPECT_FLOAT_EQ(position(2), panel.Spacing());
}

TEST_F(UpgradePanelTest, AnAssetWithAnUnknownTitleIsSkippedAlone) {
  // Its name sorts between the Scale and Income files, so the bad asset lies among good ones and
  // must not stop those after it.
  assets.Write("Upgrades/02_Speed.json", R"({"Title": "Speed", "MaximumLevel": 9})");
  UpgradePanelBehaviour& panel = Panel();
  EXPECT_EQ(Titles(panel), (std::vector<std::string>{"Length", "Scale", "Income"}));
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("\"Speed\" names no profile level"));
  platform.Step();
  EXPECT_EQ(LiveButtons(), 3u);  // the spoilt clone is gone
}

TEST_F(UpgradePanelTest, AResetRebuildsNowAndAfterEachOfTheNextFourFixedStepsInRealTime) {
  UpgradePanelBehaviour& panel = Panel();
  platform.Step();
  profile.levels["CurrentLengthLevel"] = 7;
  profile.levels["CurrentIncomeLevel"] = 4;
  platform.SetTimeScale(0.0f);  // the rebuilds must not wait for game time
  buildTimes.clear();
  const double reset = platform.Now();
  profile.UpgradesReset.Raise();
  EXPECT_EQ(buildTimes.size(), 3u);
  EXPECT_EQ(panel.Buttons()[0]->CostText()->text(), "220");  // built at once, from the levels of the moment
  // Changed after the immediate rebuild, without an event. The final labels of "26" therefore
  // prove that later rebuilds read the levels afresh.
  profile.levels["CurrentLengthLevel"] = 1;
  profile.levels["CurrentIncomeLevel"] = 1;
  ASSERT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);
  // Twenty frames of 0.01 s, two per fixed step. This runs well past the last rebuild expected at
  // 0.08 s, so an extra one would be caught.
  Run(0.2);

  std::vector<double> rebuilds;  // seconds after the reset, one entry per rebuild (three buttons each)
  for (size_t i = 0; i < buildTimes.size(); i += 3) rebuilds.push_back(buildTimes[i] - reset);
  // Five rebuilds of three buttons. The assertion stops the test on a wrong count, before rebuilds
  // is indexed up to 4 below.
  ASSERT_EQ(buildTimes.size(), 15u);
  const double expected[] = {0.0, 0.02, 0.04, 0.06, 0.08};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(rebuilds[i], expected[i], Frame + 1e-9) << i;
  // Fifteen buttons were built since the reset, but just the latest three remain.
  EXPECT_EQ(LiveButtons(), 3u);
  EXPECT_EQ(Titles(panel), (std::vector<std::string>{"Length", "Scale", "Income"}));
  for (const auto& button : panel.Buttons()) EXPECT_EQ(button->CostText()->text(), "26");
}

TEST_F(UpgradePanelTest, ADestroyedPanelNoLongerListensForResets) {
  UpgradePanelBehaviour& panel = Panel();
  Engine::Destroy(&panel.gameObject());
  platform.Step();
  // Drops the entries from the panel's creation, so anything recorded later comes from the reset.
  buildTimes.clear();
  profile.UpgradesReset.Raise();
  // Long enough for the delayed rebuilds as well as the immediate one to show up, had the panel
  // still been listening.
  Run(0.2);
  EXPECT_TRUE(buildTimes.empty());
  EXPECT_FALSE(profile.UpgradesReset.HasSubscribers());
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
