/*
 * Runs coin flights on the headless platform and checks what shows, where coins land and when
 * arrivals are reported. The fixture builds an animator with its coins, target and start point.
 * The flight tests let one frame pass, store the current time in start, call Move and then advance
 * 0.01 s frames with Run. The arrival handlers append to calls with the time since start, so order
 * and timing are checked from one list.
 */
#include "game/ui/MovingCoinAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/EconomyTestSupport.h"

namespace Game::Scripts::Views::Elements {
namespace {

using Quenzo::FloatingPoint::ScientificFloat;

class MovingCoinAnimatorTest : public EconomyTest::EconomyFixture {
 protected:
  // Coins are children of the animator's object, while the target and the start point stand
  // outside it at different places, so a position check cannot pass by mixing them up. Zero coins
  // is a valid count and gives the animator an empty list.
  MovingCoinAnimator& Animator(int coins) {
    Engine::Scene::ConstructionScope scope(scene());
    Engine::GameObject& go = scene().CreateGameObjectWith<Engine::RectTransform>("MovingCoins");
    auto& animator = go.AddComponent<MovingCoinAnimator>();
    std::vector<Engine::Ref<Engine::GameObject>> list;
    for (int i = 0; i < coins; ++i) {
      Engine::GameObject& coin = scene().CreateGameObjectWith<Engine::RectTransform>("Coin", &go.transform());
      // A scale other than 1 makes the later check for 1.0 meaningful: the animator has to have
      // changed it.
      coin.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
      list.emplace_back(coin);
    }
    animator.SetCoins(std::move(list));
    Engine::GameObject& target = scene().CreateGameObject("Target");
    target.transform().SetPosition({500.0f, 800.0f, 0.0f});
    animator.SetTargetTransform(&target.transform());
    Engine::GameObject& start = scene().CreateGameObjectWith<Engine::RectTransform>("Start");
    start.transform().SetPosition({0.0f, -200.0f, 0.0f});
    animator.SetInitialTransform(&static_cast<Engine::RectTransform&>(start.transform()));
    return animator;
  }
  // The moments of the callbacks, in seconds after the flight started.
  MovingCoinAnimator::Callback Record(std::string name) {
    // The name is copied into the handler, but start is read when the handler runs, so a test must
    // set start before any arrival can happen.
    return [this, name] { calls.push_back({name, platform.Now() - start}); };
  }
  struct Call {
    std::string name;
    double at;
  };
  std::vector<Call> calls;
  double start = 0.0;
};

TEST_F(MovingCoinAnimatorTest, CoinsSpreadThenFlyAndReportTheFirstAndLastArrival) {
  MovingCoinAnimator& animator = Animator(4);
  platform.Step();
  for (const auto& coin : animator.Coins()) EXPECT_FALSE(coin->ActiveSelf());  // hidden from the start

  // The game-over claim: credit at the first coin, continue one second after the last.
  profile.money = 1000;
  // Filled by a delayed call created inside the second handler. It is captured by reference, so
  // the delay has to run out while the test is still running.
  std::vector<double> completed;
  start = platform.Now();
  animator.Move(
      [&] {
        calls.push_back({"first", platform.Now() - start});
        profile.SetMoney(profile.money + ScientificFloat(150));
      },
      [&] {
        calls.push_back({"last", platform.Now() - start});
        Engine::Tweens::DelayedCall(1.0f, [&] { completed.push_back(platform.Now() - start); });
      });
  // Move puts the animator's own object on the initial transform at once, before any frame runs.
  EXPECT_EQ(animator.transform().Position().y, -200.0f);
  for (const auto& coin : animator.Coins()) {
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_EQ(coin->transform().LocalScale().x, 1.0f);
  }
  Run(0.72);  // the last coin's spread ends at 0.7 s, the first coin's flight starts at 0.75 s
  for (const auto& coin : animator.Coins()) {
    Engine::Vector3 p = coin->transform().LocalPosition();
    // Each coin rests at a whole-number offset in the half-open range from -150 up to but not
    // including 150, with no depth.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_GE(p.x, -150.0f);
    EXPECT_LT(p.x, 150.0f);
    EXPECT_EQ(p.z, 0.0f);
  }
  // Completes 3.0 s in total. The last arrival at about 1.9 s plus the one-second delay ends near
  // 2.9 s, so the delayed call fits in.
  Run(2.28);

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "first");
  // The first coin sets off at 0.75 s and flies for the 1.0 s duration. The tolerance is two
  // frames, and 1e-9 absorbs rounding in the summed time.
  EXPECT_NEAR(calls[0].at, 1.75, 2 * Frame + 1e-9);
  EXPECT_EQ(calls[1].name, "last");
  // Each coin adds 0.05 s: four coins give 1.7 + 0.2 = 1.9 s, and a single coin gives the 1.75 s
  // of the first arrival.
  EXPECT_NEAR(calls[1].at, 1.7 + 0.05 * 4, 2 * Frame + 1e-9);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_NEAR(completed[0] - calls[1].at, 1.0, Frame + 1e-9);
  EXPECT_TRUE(profile.money == ScientificFloat(1150));  // credited once
  // One entry for four arriving coins shows that the first-arrival handler ran a single time.
  EXPECT_EQ(profile.writes, std::vector<std::string>{"Money"});
  for (const auto& coin : animator.Coins()) {
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_NEAR(coin->transform().Position().x, 500.0f, 1e-3f);
    EXPECT_NEAR(coin->transform().Position().y, 800.0f, 1e-3f);
  }
  EXPECT_EQ(animator.GetDuration(), 1.0f);
}

TEST_F(MovingCoinAnimatorTest, OneCoinIsBothTheFirstAndTheLast) {
  MovingCoinAnimator& animator = Animator(1);
  platform.Step();
  start = platform.Now();
  animator.Move(Record("first"), Record("last"));
  Run(2.5);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "first");
  EXPECT_EQ(calls[1].name, "last");
  EXPECT_NEAR(calls[0].at, 1.75, 2 * Frame + 1e-9);
  // Exact equality holds because both handlers run in the same frame and read the same clock
  // value.
  EXPECT_EQ(calls[0].at, calls[1].at);
}

TEST_F(MovingCoinAnimatorTest, WithoutCoinsBothArrivalsRunAtOnceInOrder) {
  MovingCoinAnimator& animator = Animator(0);
  platform.Step();
  start = platform.Now();
  animator.Move(Record("first"), Record("last"));
  // No frame has run since Move, so both handlers were called inside it. That is also why the time
  // below is exactly 0.0.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "first");
  EXPECT_EQ(calls[1].name, "last");
  EXPECT_EQ(calls[1].at, 0.0);
  Run(3.0);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(MovingCoinAnimatorTest, ANewFlightTakesOverTheArrivalHandlers) {
  MovingCoinAnimator& animator = Animator(2);
  platform.Step();
  start = platform.Now();
  animator.Move(Record("old first"), Record("old last"));
  // At 1.0 s the first coin is already on its way, since its flight begins at 0.75 s.
  Run(1.0);
  animator.Move(Record("new first"), Record("new last"));
  Run(3.0);
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.name);
  // The earlier flight's tweens go on and report to the new handlers; each arrival also kills the coin's
  // tweens, the new flight's included, so every coin reports once.
  EXPECT_EQ(names, (std::vector<std::string>{"new first", "new last"}));
  // Measured from the first Move, as start is not reset. The second flight alone would bring its
  // first coin in at about 2.75 s.
  EXPECT_NEAR(calls[0].at, 1.75, 2 * Frame + 1e-9);
}

TEST_F(MovingCoinAnimatorTest, SetTargetPositionMovesTheTargetObject) {
  MovingCoinAnimator& animator = Animator(1);
  Engine::GameObject& where = scene().CreateGameObject("Display");
  where.transform().SetPosition({-300.0f, 1000.0f, 0.0f});
  // Kept to show that the position is copied into the same target object; the animator does not
  // switch to the transform passed in.
  Engine::Transform* target = animator.TargetPosition();
  animator.SetTargetPosition(where.transform());
  EXPECT_EQ(animator.TargetPosition(), target);
  EXPECT_EQ(target->Position().x, -300.0f);
  EXPECT_EQ(target->Position().y, 1000.0f);
}

}  // namespace
}  // namespace Game::Scripts::Views::Elements
