#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "game/player/AnimationMessageSender.h"
#include "game/player/PlayerAnimationController.h"
#include "tests/game/support/PlayerTestSupport.h"

namespace {

using CpiTemplate::Game::Scripts::Models::AnimationMessage;
using CpiTemplate::Game::Scripts::Player::AnimationMessageSender;
using CpiTemplate::Game::Scripts::Player::PlayerAnimationController;
using PlayerTest::PlayerData;
using testing::ElementsAre;

// A one-second state "A" (not looping) with a one-off message at 0.5 and a repeating one at 0.2, and a
// looping one-second state "B" with a repeating message at 0.5 and no enter message.
std::shared_ptr<const Engine::AnimatorController> MessageMachine() {
  auto controller = std::make_shared<Engine::AnimatorController>("Messages");
  controller->AddState("A", 1.0f).AddBehaviour<AnimationMessageSender>(
      std::vector<AnimationMessage>{AnimationMessage("half", 0.5f), AnimationMessage("fifth", 0.2f, true)},
      std::string("enterA"), std::string("exitA"));
  controller->AddState("B", 1.0f, true)
      .AddBehaviour<AnimationMessageSender>(
          std::vector<AnimationMessage>{AnimationMessage("tick", 0.5f, true)}, std::string(),
          std::string("exitB"));
  controller->AddTransition("A", "B", "ToB");
  controller->AddTransition("B", "A", "ToA");
  return controller;
}

// The relay on a model playing MessageMachine(); each relayed message is written as
// "<message>@<update>", counting the animator's updates from 1 at the first.
class AnimationMessageTest : public testing::Test, public PlayerTest::InputWorld {
 protected:
  AnimationMessageTest() {
    Engine::Scene::ConstructionScope scope(scene());
    auto& go = scene().CreateGameObject("Model");
    animator = &go.AddComponent<Engine::Animator>(MessageMachine());
    relay = &go.AddComponent<PlayerAnimationController>();
    relay->SetAnimator(animator);
    start = FrameCount();
    Keep(relay->MessageReceived.Subscribe([this](const std::string& message) {
      journal.push_back(message + "@" + std::to_string(FrameCount() - start));
    }));
  }
  std::vector<std::string> From(size_t index) const {
    return std::vector<std::string>(journal.begin() + static_cast<std::ptrdiff_t>(index), journal.end());
  }

  Engine::Animator* animator = nullptr;
  PlayerAnimationController* relay = nullptr;
  int64_t start = 0;
};

TEST_F(AnimationMessageTest, TimedMessagesAreSentOncePerEntryWithinTheirWindow) {
  // 1/64 s per update over a one-second state: update k is at normalized time k/64; the window of 0.5
  // opens at 29/64, the one of 0.2 at 10/64.
  Step(40);
  EXPECT_EQ(relay->SenderCount(), 2u);
  EXPECT_THAT(journal, ElementsAre("enterA@1", "fifth@10", "half@29"));
}

TEST_F(AnimationMessageTest, LeavingAndEnteringSendExitAndEnterMessagesAndRearmTheTimedOnes) {
  Step(40);
  animator->SetTrigger("ToB");
  Step(1);
  EXPECT_THAT(From(3), ElementsAre("exitA@41", "@41"));  // B's enter message is empty, and still sent
  journal.clear();
  animator->SetTrigger("ToA");
  start = FrameCount();
  Step(40);
  EXPECT_THAT(journal, ElementsAre("exitB@1", "enterA@1", "fifth@10", "half@29"));
}

TEST_F(AnimationMessageTest,
       ARepeatingMessageOfALoopingStateIsSentAtEveryUpdateInItsWindowAfterTheFirstPass) {
  animator->Play("B");
  Step(64);
  EXPECT_THAT(journal, ElementsAre("@1", "tick@29"));
  journal.clear();
  start = FrameCount();
  Step(64);
  // The second pass: updates 29 to 35 lie within 0.05 of 0.5.
  EXPECT_THAT(journal,
              ElementsAre("tick@29", "tick@30", "tick@31", "tick@32", "tick@33", "tick@34", "tick@35"));
}

// ---- The player's triggers, on the player's own state machine.

class PlayerTriggerTest : public testing::Test, public PlayerTest::PlayerWorld {
 protected:
  Engine::Animator& animator() { return *player.animator; }
  PlayerAnimationController& animation() { return *player.animation; }
  Engine::ParticleSystem& Particle(const char* name) {
    return *player.root->transform().Find(name)->GetComponent<Engine::ParticleSystem>();
  }
};

TEST_F(PlayerTriggerTest, PunchIsNotSetTwiceInARow) {
  animation().PlayPunch();
  EXPECT_TRUE(animator().IsTriggerSet("Punch"));
  Step();
  EXPECT_TRUE(animator().IsInState("Punch"));
  EXPECT_FALSE(animator().IsTriggerSet("Punch"));
  animation().PlayPunch();
  EXPECT_FALSE(animator().IsTriggerSet("Punch"));
  animation().PlayThrow();
  animation().PlayPunch();
  EXPECT_TRUE(animator().IsTriggerSet("Punch"));
}

TEST_F(PlayerTriggerTest, UpgradesPlayTheirEffectAndSetTheirTriggerEvenTwice) {
  PlayerData::SetCurrentLengthLevel(2);
  EXPECT_TRUE(Particle("LengthParticle").IsPlaying());
  EXPECT_TRUE(animator().IsTriggerSet("Upgrade 2"));
  Step();
  EXPECT_TRUE(animator().IsInState("Upgrade 2"));
  PlayerData::SetCurrentLengthLevel(3);
  PlayerData::SetCurrentLengthLevel(4);
  EXPECT_TRUE(animator().IsTriggerSet("Upgrade 2"));

  PlayerData::SetCurrentScaleLevel(2);
  EXPECT_TRUE(Particle("ScaleParticle").IsPlaying());
  EXPECT_TRUE(animator().IsTriggerSet("Upgrade"));

  PlayerData::SetCurrentIncomeLevel(2);
  EXPECT_TRUE(Particle("IncomeParticle").IsPlaying());

  animation().ResetUpdateTriggers();
  EXPECT_FALSE(animator().IsTriggerSet("Upgrade"));
  EXPECT_FALSE(animator().IsTriggerSet("Upgrade 2"));
}

TEST_F(PlayerTriggerTest, TheFirstChargeClearsPendingUpgradeTriggersAndPullsTheModelBack) {
  Down({540, 1200});
  PlayerData::SetCurrentScaleLevel(2);  // pending when the drag begins the charge
  Move({540, 1100});
  EXPECT_EQ(animation().CurrentState(), "Punch");
  EXPECT_TRUE(animator().IsInState("Punch"));
  EXPECT_FALSE(animator().IsTriggerSet("Upgrade"));
}

TEST_F(PlayerTriggerTest, TheThrowStateSendsItsMessagesThroughTheController) {
  Keep(animation().MessageReceived.Subscribe([this](const std::string& m) { journal.push_back(m); }));
  PressAndDrag({540, 1200}, {540, 1100});
  Step(32);
  Up({540, 1100});
  Step(40);
  EXPECT_THAT(journal, ElementsAre("ThrowStart", "ThrowHit", "ThrowEnd"));
}

}  // namespace
