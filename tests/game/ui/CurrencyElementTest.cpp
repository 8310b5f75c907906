/*
 * Tests the on-screen money counter: its rolling number, its shake when funds are short, and the
 * sliding of its coin bar. The fixture places a counter in a scene beside a shared profile, and
 * the tests change the profile or raise its events, then step time and read the label, the
 * counter's value or the container's transform. Durations are checked from both sides, just before
 * and just after the expected end.
 */
#include "game/ui/CurrencyElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/numbers/Extensions.h"
#include "tests/game/ui/EconomyTestSupport.h"

namespace Game::Scripts::Views::Elements {
namespace {

using Quenzo::FloatingPoint::Extensions;
using Quenzo::FloatingPoint::ScientificFloat;

class CurrencyElementTest : public EconomyTest::EconomyFixture {
 protected:
  CurrencyElementTest() {
    // Assigned directly and before the element exists, so 950 is its starting value and not a
    // change to roll to.
    profile.money = 950;
    // Lasts to the end of the constructor, so the text, container and side parents are set on the
    // element while it is still open.
    Engine::Scene::ConstructionScope scope(scene());
    root = &scene().CreateGameObjectWith<Engine::RectTransform>("Currency");
    Engine::GameObject& label =
        scene().CreateGameObjectWith<Engine::RectTransform>("Amount", &root->transform());
    text = &label.AddComponent<Engine::Text>();
    container = &scene().CreateGameObjectWith<Engine::RectTransform>("Coins", &root->transform()).transform();
    left = &scene().CreateGameObject("Left").transform();
    left->SetPosition({-400.0f, 900.0f, 0.0f});
    right = &scene().CreateGameObject("Right").transform();
    right->SetPosition({400.0f, 900.0f, 0.0f});
    element = &root->AddComponent<CurrencyElement>();
    element->SetCurrencyText(text);
    element->SetCoinContainer(container);
    element->SetTweenLeftParent(left);
    element->SetTweenRightParent(right);
  }
  // The counter's exact value. The label is too coarse for comparing frames, since it shortens
  // numbers: 1075 reads "1.08K".
  double Shown() const { return static_cast<double>(element->Animator()->GetValue()); }

  Engine::GameObject* root = nullptr;
  Engine::Text* text = nullptr;
  Engine::Transform* container = nullptr;
  Engine::Transform* left = nullptr;
  Engine::Transform* right = nullptr;
  CurrencyElement* element = nullptr;
};

TEST_F(CurrencyElementTest, ShowsTheMoneyAtOnceAndRollsToEachChangeOverHalfASecond) {
  EXPECT_EQ(text->text(), "950");
  profile.SetMoney(1200);
  std::vector<double> shown;
  std::vector<std::string> labels;
  // The roll takes 50 frames of 0.01 s, so after 49 it must still be short of 1200. Index i holds
  // the state after i + 1 frames: index 24 is 0.25 s, halfway, at 950 + 125 = 1075.
  for (int i = 0; i < 49; ++i) {
    platform.Step(1, Frame);
    shown.push_back(Shown());
    labels.push_back(text->text());
  }
  EXPECT_EQ(labels[4], "975");  // 950 + 250 x 0.05 / 0.5
  EXPECT_EQ(labels[24], "1.08K");
  EXPECT_GT(shown.front(), 950.0);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  EXPECT_LT(shown.back(), 1200.0);
  Run(0.02);
  EXPECT_TRUE(element->Animator()->GetValue() == ScientificFloat(1200));
  EXPECT_EQ(text->text(), "1.2K");
}

TEST_F(CurrencyElementTest, ASecondChangeRollsOnFromWhatIsShown) {
  profile.money = 0;
  // Resets the counter to 0 without a roll, as the direct write above announces nothing.
  element->InitializeValue(0);
  profile.SetMoney(1000);
  Run(0.2);
  const double atSecondChange = Shown();
  // 0.2 s of a 0.5 s roll to 1000 gives 400; the tolerance of 25 allows for a couple of frames.
  EXPECT_NEAR(atSecondChange, 400.0, 25.0);
  profile.SetMoney(2000);
  // One frame of the new roll adds about (2000 - 400) x 0.01 / 0.5 = 32, well under the limit of
  // 100. Restarting from 1000 would exceed it.
  platform.Step(1, Frame);
  EXPECT_GT(Shown(), atSecondChange);
  EXPECT_LT(Shown(), atSecondChange + 100.0);  // no jump to the first target
  Run(0.48);
  EXPECT_LT(Shown(), 2000.0);
  Run(0.03);
  EXPECT_EQ(text->text(), "2K");
}

TEST_F(CurrencyElementTest, FollowsItsActivation) {
  root->SetActive(false);
  profile.SetMoney(5000);
  Run(1.0);
  EXPECT_EQ(text->text(), "950");  // changes while inactive are not animated
  // Deactivation removes the subscription itself, so an inactive counter does no work when the
  // money changes.
  EXPECT_FALSE(profile.MoneyUpdated.HasSubscribers());
  root->SetActive(true);
  EXPECT_EQ(text->text(), "5K");  // a fresh counter at the current money
  // The direct write raises no change event, so the new label can come only from Loaded.
  profile.money = 7500;
  profile.Loaded.Raise();
  EXPECT_EQ(text->text(), "7.5K");  // a loaded level shows the money without rolling
}

TEST_F(CurrencyElementTest, AShakeSwingsFromPlusToMinusFiveThreeTimesAndComesToRest) {
  profile.InsufficientFundOccured.Raise();
  Run(0.01);
  float z = container->LocalEulerAngles().z;
  // Angles are read as 0 to 360, so a swing to -5 appears as 355; this turns it back into a signed
  // angle.
  if (z > 180.0f) z -= 360.0f;
  EXPECT_GT(z, 0.0f);
  EXPECT_LT(z, 5.0f);
  Run(0.09);
  Run(0.01);  // the second swing starts again from +5
  z = container->LocalEulerAngles().z;
  if (z > 180.0f) z -= 360.0f;
  EXPECT_GT(z, 0.0f);
  // 0.36 s in all, past the end of three swings of 0.1 s.
  Run(0.25);
  EXPECT_TRUE(container->LocalRotation() == Engine::Quaternion::Identity());
}

TEST_F(CurrencyElementTest, QuickShakesEachFinishTheLastOneFirst) {
  element->ShakeElement();
  Run(0.05);
  element->ShakeElement();
  Run(0.05);
  element->ShakeElement();
  // The previous swing was finished, then the new one starts at +5 instead of where the old one was.
  EXPECT_NEAR(container->LocalEulerAngles().z, 5.0f, 1e-3f);
  // The earlier shakes must not pile up on the container, or they would fight over its rotation.
  EXPECT_EQ(Engine::Tweens::PlayingCount(*container), 1);
  Run(0.32);
  EXPECT_TRUE(container->LocalRotation() == Engine::Quaternion::Identity());
  EXPECT_FALSE(Engine::Tweens::IsTweening(*container));
}

TEST_F(CurrencyElementTest, TheCoinBarSlidesToEachSideOnceAndSettlesOnItsParent) {
  const float startX = container->LocalPosition().x;
  element->TweenLeftCoinView();
  // The second call must do nothing: a repeated slide would end 600 units away instead of 300.
  element->TweenLeftCoinView();
  EXPECT_EQ(element->CoinBarPosition(), CoinBarPos::CoinBarLeft);
  Run(0.76);
  EXPECT_FLOAT_EQ(container->LocalPosition().x, startX - 300.0f);
  platform.SetTimeScale(0.0f);  // the settle waits in real time
  Run(0.11);
  EXPECT_FLOAT_EQ(container->Position().x, left->Position().x);
  EXPECT_FLOAT_EQ(container->Position().y, left->Position().y);
  platform.SetTimeScale(1.0f);

  element->TweenRightCoinView();
  // Read again because settling has moved the container onto the left parent, so the slide to the
  // right starts from there.
  const float fromX = container->LocalPosition().x;
  Run(0.3);
  // Checked in mid-slide, where an unsnapped position would normally have a fraction.
  EXPECT_EQ(container->LocalPosition().x, std::round(container->LocalPosition().x));  // snapped
  Run(0.46);
  EXPECT_FLOAT_EQ(container->LocalPosition().x, fromX + 300.0f);
  Run(0.11);
  EXPECT_FLOAT_EQ(container->Position().x, right->Position().x);
  EXPECT_EQ(element->CoinBarPosition(), CoinBarPos::CoinBarRight);
}

}  // namespace
}  // namespace Game::Scripts::Views::Elements
