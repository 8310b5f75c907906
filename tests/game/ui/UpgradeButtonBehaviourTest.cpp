/*
 * Checks an upgrade button against a fake profile: its price curve, its look in each state, and
 * purchases. Button sets level and money in the profile, builds the template and calls Init, which
 * shows the price. Clickability and dimming are refreshed by a frame, so tests call
 * platform.Step() before checking them. A click is checked again on its own and, if accepted,
 * writes money and then the level to the profile.
 */
#include "game/ui/UpgradeButtonBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/UpgradeButtonTemplate.h"
#include "game/ui/numbers/Extensions.h"
#include "tests/game/ui/EconomyTestSupport.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {
namespace {

using Engine::LogType;
using Quenzo::FloatingPoint::Extensions;
using Quenzo::FloatingPoint::ScientificFloat;

Models::Upgrade Asset(std::string title, int maximumLevel) {
  Models::Upgrade upgrade;
  upgrade.Title = std::move(title);
  upgrade.MaximumLevel = maximumLevel;
  // Uses upgrade.Title because the parameter title has been moved from. "Length" gives
  // "IconLength".
  upgrade.Icon = "Icon" + upgrade.Title;
  upgrade.ButtonBG = "ButtonBG";
  upgrade.TitleBG = "TitleBG";
  return upgrade;
}

class UpgradeButtonTest : public EconomyTest::EconomyFixture {
 protected:
  // The profile is filled before Init, which reads the level to show a price. Level and money are
  // assigned directly, so no write is logged and no event is raised; profile.writes then holds
  // purchases alone. Repeated calls in one test share the same profile level.
  UpgradeButtonBehaviour& Button(int level, int maximumLevel, ScientificFloat money) {
    profile.levels["CurrentLengthLevel"] = level;
    profile.money = money;
    UpgradeButtonBehaviour& button = UpgradeButtonTemplate::Build(scene(), nullptr);
    EXPECT_TRUE(button.Init(Asset("Length", maximumLevel)));
    return button;
  }
  // Lists the six parts that dim together. The button background is left out because it keeps full
  // alpha.
  static std::vector<float> DimmableAlphas(const UpgradeButtonBehaviour& b) {
    return {b.Icon()->Color().a,     b.TitleText()->Color().a, b.TitleBG()->Color().a,
            b.CostText()->Color().a, b.CostIcon()->Color().a,  b.MaxText()->Color().a};
  }
  // The size has to match the number of parts in DimmableAlphas, or the comparison fails whatever
  // the alphas are.
  static std::vector<float> All(float alpha) { return std::vector<float>(6, alpha); }
};

TEST_F(UpgradeButtonTest, PricesFollowTheFixedPolynomialInSinglePrecision) {
  struct Case {
    int level;
    double price;
    const char* label;
  };
  // Labels are rounded forms of the prices: 315.55 reads "316", and from a thousand on a suffix is
  // used, so 1071.5 reads "1.07K".
  const Case cases[] = {{1, 26.436, "26"},     {2, 60.139, "60"},    {3, 93.086, "93"},
                        {4, 125.41, "125"},    {5, 157.24, "157"},   {10, 315.55, "316"},
                        {15, 493.73, "494"},   {20, 729.52, "730"},  {25, 1071.5, "1.07K"},
                        {30, 1579.1, "1.58K"}, {50, 6832.8, "6.83K"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ScientificFloat price = UpgradeButtonBehaviour::PriceAfterLevel(c.level);
    // The tolerance is relative because the table holds five significant digits; for 26.436 it is
    // about 0.0013.
    EXPECT_NEAR(static_cast<double>(price), c.price, c.price * 5e-5);
    EXPECT_EQ(Extensions::Beautify(price, 2), c.label);

    // No money and a high maximum: the price shown depends on the level alone.
    UpgradeButtonBehaviour& button = Button(c.level, 100, 0);
    EXPECT_EQ(button.CurrentLevel(), c.level);
    EXPECT_TRUE(button.GetUpgradePrice() == price);
    EXPECT_EQ(button.CostText()->text(), c.label);
  }
}

TEST_F(UpgradeButtonTest, InitShowsTheAssetOnTheTemplate) {
  UpgradeButtonBehaviour& button = Button(3, 10, 0);
  EXPECT_EQ(button.TitleText()->text(), "Length");
  EXPECT_EQ(button.Icon()->Sprite(), "IconLength");
  EXPECT_EQ(button.TitleBG()->Sprite(), "TitleBG");
  EXPECT_EQ(button.ButtonBG()->Sprite(), "ButtonBG");
  EXPECT_EQ(button.CostText()->text(), "93");
  // Until the first per-frame check the template's own look stays.
  EXPECT_TRUE(button.UpgradeButton()->Interactable());
  EXPECT_EQ(DimmableAlphas(button), All(1.0f));
}

TEST_F(UpgradeButtonTest, StateIsDecidedEveryFrameFromMoneyLevelAndMaximum) {
  const ScientificFloat price1 = UpgradeButtonBehaviour::PriceAfterLevel(1);
  struct Case {
    const char* name;
    int level;
    int maximum;
    ScientificFloat money;
    bool clickable;
    bool complete;
  };
  // Having exactly the price is enough. Money of 26 is not, although the label also reads "26",
  // because the comparison uses the unrounded 26.436. A level at or above the maximum counts as
  // complete however much money there is.
  const Case cases[] = {
      {"affordable", 1, 10, 1000, true, false},
      {"exactly the price", 1, 10, price1, true, false},
      {"unaffordable", 1, 10, 26, false, false},
      {"broke", 1, 10, 0, false, false},
      {"complete at the maximum", 10, 10, 1000000, false, true},
      {"complete above the maximum", 12, 10, 1000000, false, true},
      {"maximum level 1 is complete at once", 1, 1, 1000000, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpgradeButtonBehaviour& button = Button(c.level, c.maximum, c.money);
    platform.Step();
    EXPECT_EQ(button.UpgradeButton()->Interactable(), c.clickable);
    EXPECT_EQ(button.MaxText()->gameObject().ActiveSelf(), c.complete);
    EXPECT_EQ(button.CostText()->gameObject().ActiveSelf(), !c.complete);
    EXPECT_EQ(button.CostIcon()->gameObject().ActiveSelf(), !c.complete);
    // True for completed upgrades alone; a button that is merely too expensive keeps updating, so
    // it can light up later.
    EXPECT_EQ(button.UpdateDisabled(), c.complete);
    EXPECT_EQ(DimmableAlphas(button), All(c.clickable ? 1.0f : UpgradeButtonBehaviour::DimmedAlpha));
    EXPECT_EQ(button.ButtonBG()->Color().a, 1.0f);
  }
}

TEST_F(UpgradeButtonTest, CoinsArrivingLightTheButtonUpOnTheNextFrameKeepingColours) {
  UpgradeButtonBehaviour& button = Button(1, 10, 20);
  const Engine::Color titleColour = button.TitleText()->Color();
  platform.Step();
  ASSERT_FALSE(button.UpgradeButton()->Interactable());
  EXPECT_FLOAT_EQ(button.TitleText()->Color().a, 128.0f / 255.0f);
  // Assigned directly, so MoneyUpdated is not raised. The button has to notice the change by
  // itself in the next frame.
  profile.money = 30;
  platform.Step();
  EXPECT_TRUE(button.UpgradeButton()->Interactable());
  Engine::Color now = button.TitleText()->Color();
  // Only alpha may change when dimming ends, so the colour channels are compared with those taken
  // before the first frame.
  EXPECT_EQ(now.r, titleColour.r);
  EXPECT_EQ(now.g, titleColour.g);
  EXPECT_EQ(now.b, titleColour.b);
  EXPECT_EQ(now.a, 1.0f);
}

TEST_F(UpgradeButtonTest, APurchasePaysRaisesTheLevelAndShowsTheNextPrice) {
  UpgradeButtonBehaviour& button = Button(1, 10, 100);
  platform.Step();
  // Read before the click, since the purchase replaces it with the price of the next level.
  const ScientificFloat price = button.Cost();
  button.UpgradeButton()->Press();
  EXPECT_TRUE(profile.money == ScientificFloat(100) - price);
  EXPECT_NEAR(static_cast<double>(profile.money), 100.0 - 26.436, 1e-3);
  EXPECT_EQ(profile.levels["CurrentLengthLevel"], 2);
  EXPECT_EQ(button.CurrentLevel(), 2);
  // Payment comes first and the level second; the list keeps the write order.
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"Money", "CurrentLengthLevel"}));
  // The new price shows within the click, before another frame runs.
  EXPECT_EQ(button.CostText()->text(), "60");
  platform.Step();
  EXPECT_TRUE(button.UpgradeButton()->Interactable());  // 73.56 still buys the 60.14 level
}

TEST_F(UpgradeButtonTest, RefusedPurchasesChangeNothing) {
  UpgradeButtonBehaviour& poor = Button(1, 10, 26);
  platform.Step();
  poor.OnUpgradeClick();  // a direct call is checked again, whatever the button shows
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(poor.CurrentLevel(), 1);

  // Puts the shared level at 5 while the first button still exists. These direct assignments are
  // not logged, so writes stays empty unless a purchase goes through.
  UpgradeButtonBehaviour& done = Button(5, 5, 1000000);
  platform.Step();
  done.OnUpgradeClick();
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_TRUE(profile.money == ScientificFloat(1000000));
}

TEST_F(UpgradeButtonTest, BuyingTheLastLevelShowsCompleteForGood) {
  UpgradeButtonBehaviour& button = Button(4, 5, 1000);
  platform.Step();
  // Costs about 125 of the 1000 and reaches the maximum of 5. The "MAX" look is expected straight
  // from the click, before the next frame.
  button.OnUpgradeClick();
  EXPECT_EQ(profile.levels["CurrentLengthLevel"], 5);
  EXPECT_TRUE(button.UpdateDisabled());
  EXPECT_TRUE(button.MaxText()->gameObject().ActiveSelf());
  EXPECT_EQ(button.MaxText()->text(), "MAX");
  EXPECT_FALSE(button.CostText()->gameObject().ActiveSelf());
  platform.Step();
  // Plenty of money is left, so it is the maximum level that blocks the button here.
  EXPECT_FALSE(button.UpgradeButton()->Interactable());
  EXPECT_EQ(DimmableAlphas(button), All(UpgradeButtonBehaviour::DimmedAlpha));
}

TEST_F(UpgradeButtonTest, ATitleThatNamesNoProfileLevelFailsInit) {
  UpgradeButtonBehaviour& button = UpgradeButtonTemplate::Build(scene(), nullptr);
  // The title is turned into a property name, "CurrentSpeedLevel", which the fake profile's three
  // levels do not include.
  EXPECT_FALSE(button.Init(Asset("Speed", 10)));
  EXPECT_TRUE(log.Contains("\"Speed\" names no profile level (\"CurrentSpeedLevel\")"));
  // With ample money, the failed Init is what keeps the click from buying.
  profile.money = 1000000;
  platform.Step();
  button.OnUpgradeClick();
  EXPECT_TRUE(profile.writes.empty());
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
