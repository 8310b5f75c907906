/*
 * Checks how damage lowers the player's health, recolours the body and ends the level, using a
 * fully built player and simulated time. Both announcements, the death and the lost level, go into
 * one shared journal with the time they arrived, so a single list proves their order, number and
 * delay. Expected colours are evaluated from the default health gradient rather than written out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene3d/MeshRenderer.h"
#include "game/player/PlayerAnimationController.h"
#include "tests/game/support/PlayerTestSupport.h"

namespace {

using CpiTemplate::Game::Scripts::Player::PlayerHealth;
using PlayerTest::LevelBehaviour;
using PlayerTest::PlayerBuilder;
using PlayerTest::PlayerState;

class PlayerHealthTest : public testing::Test, public PlayerTest::PlayerWorld {
 protected:
  PlayerHealthTest() {
    Keep(PlayerHealth::PlayerDied.Subscribe([this] { journal.push_back("PlayerDied@" + Now()); }));
    Keep(LevelBehaviour::Completed.Subscribe([this](bool won) {
      journal.push_back(std::string(won ? "Completed(true)@" : "Completed(false)@") + Now());
    }));
  }
  std::string Now() const { return std::to_string(platform.Now()); }
  Engine::Color BodyColor() {
    return player.root->transform()
        .Find("Model/Torso/Body")
        ->GetComponent<Engine::MeshRenderer>()
        ->Material(0)
        ->Color();
  }
  // The fraction is remaining health over maximum, so 1 is unhurt and 0 is dead.
  Engine::Color Expected(float fraction) {
    return PlayerBuilder::DefaultHealthGradient()->Evaluate(fraction);
  }
  PlayerHealth& health() { return *player.health; }
};

TEST_F(PlayerHealthTest, ThreeHitsTintThePlayerDownTheGradientAndLoseTheLevelOneSecondLater) {
  ASSERT_EQ(health().MaxHealth(), 3);
  EXPECT_EQ(BodyColor(), Expected(1.0f));
  const float fractions[] = {2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
  for (float fraction : fractions) {
    health().DealDamage(1);
    EXPECT_EQ(health().CurrentColor(), Expected(fraction));
    EXPECT_EQ(BodyColor(), Expected(fraction));
    // Rounding keeps a float product just under a whole number, such as 1.9999999, from being cut
    // down to 1.
    EXPECT_EQ(player.health->Health(), static_cast<int>(std::lround(fraction * 3.0f)));
  }
  // The arm is tinted with the body.
  EXPECT_EQ(player.tube->GetComponent<Engine::MeshRenderer>()->SharedMaterial()->Color(), Expected(0.0f));
  // No frame runs between the hits and this reading, so it equals the time in the death entry.
  const double died = platform.Now();
  EXPECT_THAT(journal, testing::ElementsAre("PlayerDied@" + std::to_string(died)));
  EXPECT_EQ(State(), PlayerState::Dead);

  // The loss is announced one second of real time later, also while the game is paused.
  platform.SetTimeScale(0.0f);
  // Stops one frame short of the second, so the next step pins the announcement to its exact
  // frame.
  RunFor(1.0 - Frame);
  EXPECT_EQ(journal.size(), 1u);
  Step();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1], "Completed(false)@" + std::to_string(died + 1.0));

  // The death animation was asked for.
  platform.SetTimeScale(1.0f);
  Step();
  EXPECT_TRUE(player.animator->IsInState("Death"));
}

TEST_F(PlayerHealthTest, DamageAfterDeathIsIgnoredAndAnnouncesNoSecondLoss) {
  health().DealDamage(3);
  health().DealDamage(1);
  health().DealDamage(5);
  EXPECT_EQ(health().Health(), 0);
  RunFor(3.0);
  // One death entry in a journal of two leaves room for just one loss.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), journal[0]), 1);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PlayerHealthTest, TheHealthComesFromTheCurrentLevelWithAtLeastOne) {
  for (int level : {0, -4}) {
    PlayerBuilder::Options options;
    options.levelsData = PlayerTest::OneLevel(level);
    PlayerBuilder::Player other = PlayerBuilder::Build(scene(), nullptr, options);
    Step();
    EXPECT_EQ(other.health->MaxHealth(), 1) << level;
    EXPECT_EQ(other.health->CurrentColor(), Expected(1.0f)) << level;
  }
}

}  // namespace
