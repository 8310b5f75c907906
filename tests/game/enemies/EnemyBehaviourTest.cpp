#include "game/enemies/EnemyBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemySplashBehaviour.h"
#include "game/enemies/LevelBuilder.h"
#include "game/levels/LevelBehaviour.h"
#include "game/levels/LevelTemplate.h"
#include "game/levels/LevelsData.h"
#include "game/player/PlayerHealth.h"
#include "tests/game/support/EnemyTestSupport.h"

namespace EnemyTest {
namespace {

using CpiTemplate::Game::Scripts::Enemies::EnemySplashBehaviour;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Models::LevelsData;
using CpiTemplate::Game::Scripts::Player::PlayerHealth;
using Engine::Vector3;

bool Finite(const Engine::Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

using EnemyLifeTest = EnemyWorld;

// Climb from local height -5 to -0.2 over 3 s with "Climbed" at 2 s, a 0.1 s step up to 0, then a
// straight walk to the centre at 1 unit per second, facing it.
TEST_F(EnemyLifeTest, ClimbsForThreeSecondsThenWalksToTheCentreAtOneUnitPerSecond) {
  EnemyBehaviour& enemy = Spawn(0.0f, 6.0f);
  EXPECT_FLOAT_EQ(enemy.transform().LocalPosition().y, -5.0f);
  EXPECT_EQ(Trigger(enemy), "Climb");
  EXPECT_TRUE(Near(enemy.transform().Forward(), Vector3(0.0f, 0.0f, -1.0f)));

  RunUntil([&] { return !climbed.empty(); }, 3.0);
  ASSERT_EQ(climbed.size(), 1u);
  EXPECT_EQ(climbed[0].enemy, &enemy);
  EXPECT_NEAR(climbed[0].at, 2.0, Frame + 1e-6);
  EXPECT_EQ(Trigger(enemy), "EndClimb");
  EXPECT_LT(enemy.transform().Position().y, -0.2f);

  Run(3.0 - Now());
  EXPECT_NEAR(enemy.transform().Position().y, -0.2f, 1e-3f);
  EXPECT_EQ(Trigger(enemy), "EndClimb");

  Run(3.1 + Frame - Now());  // the step up has ended and the walk begins
  EXPECT_FLOAT_EQ(enemy.transform().Position().y, 0.0f);
  EXPECT_EQ(Trigger(enemy), "Run");
  const double walkStart = Now();
  const float startZ = enemy.transform().Position().z;
  EXPECT_NEAR(startZ, 6.0f, 0.03f);

  Run(2.0);
  const Vector3 p = enemy.transform().Position();
  EXPECT_NEAR(startZ - p.z, static_cast<float>(Now() - walkStart), 0.03f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  // It turned toward the origin from the top of its climb (0.2 below it): facing -z, tipped up a hair.
  EXPECT_TRUE(Near(enemy.transform().Forward(), Vector3(0.0f, 0.2f / 6.0f, -1.0f).Normalized(), 2e-3f));

  // With nobody at the centre it ends there and stands; nothing kills it.
  Run(5.0);
  EXPECT_TRUE(Near(enemy.transform().Position(), Vector3::Zero(), 1e-4f));
  EXPECT_TRUE(died.empty());
}

// "Climbed" comes on real time: a paused game still announces it at 2 s while the climb waits.
TEST_F(EnemyLifeTest, ClimbedComesAfterTwoSecondsOfRealTimeEvenWhilePaused) {
  EnemyBehaviour& enemy = Spawn(3.0f, 0.0f);
  platform.SetTimeScale(0.0f);
  RunUntil([&] { return !climbed.empty(); }, 3.0);
  ASSERT_EQ(climbed.size(), 1u);
  EXPECT_NEAR(climbed[0].at, 2.0, Frame + 1e-6);
  EXPECT_FLOAT_EQ(enemy.transform().LocalPosition().y, -5.0f);
}

// The knock: an impulse of punchPower x 5 away from the centre, the body's collider off (so the fist
// cannot hit it again), lying pinned to the ground once slower than 1 unit/s.
TEST_F(EnemyLifeTest, AHitKnocksTheEnemyAwayFromTheCentreAndLaysItDown) {
  EnemyBehaviour& enemy = Walking(3.0f, 0.0f, Difficulty::Hard);
  const Vector3 before = enemy.transform().Position();
  enemy.Hit(before + Vector3(-0.3f, 0.5f, 0.0f), 0.8f);

  EXPECT_TRUE(enemy.IsHit());
  EXPECT_EQ(enemy.Health(), 1);
  EXPECT_FALSE(enemy.GetCollider()->Enabled());
  EXPECT_TRUE(enemy.BeingPushed());
  EXPECT_EQ(Trigger(enemy), "PushedBack");
  EXPECT_TRUE(Near(enemy.GetRigidbody()->Velocity(), Vector3(4.0f, 0.0f, 0.0f), 1e-4f));
  // Turned toward the hit point, level.
  EXPECT_TRUE(Near(enemy.transform().Forward(), Vector3(-1.0f, 0.0f, 0.0f), 1e-4f));

  ASSERT_TRUE(RunUntil([&] { return enemy.PinnedToGround(); }, 1.5));
  EXPECT_FALSE(enemy.BeingPushed());
  EXPECT_EQ(Trigger(enemy), "PushedFall");
  EXPECT_LT(enemy.GetRigidbody()->Velocity().Magnitude(), 1.0f);
  const Vector3 lying = enemy.transform().Position();
  EXPECT_GT(lying.x, before.x + 1.0f);
  EXPECT_FLOAT_EQ(lying.y, 0.0f);
  EXPECT_FALSE(enemy.GetCollider()->Enabled());
}

// Each hit takes 2 health; health (the difficulty) at 0 or below dies, else it gets up, lies until a
// second delay has passed, and walks again with its collider back.
TEST_F(EnemyLifeTest, HitsToKillFollowTheDifficulty) {
  struct Case {
    Difficulty difficulty;
    int hits;
  };
  const Case cases[] = {
      {Difficulty::My90YearOldGrandmaCanPlayIt, 1},
      {Difficulty::Easy, 1},
      {Difficulty::Normal, 1},
      {Difficulty::Hard, 2},
      {Difficulty::DarkSouls, 2},
      {Difficulty::UnderstandingDarkSoulsStory, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.difficulty));
    died.clear();
    EnemyBehaviour* spawned = &Walking(0.0f, 2.0f, c.difficulty);
    Engine::Ref<EnemyBehaviour> enemy(spawned);
    int hits = 0;
    while (hits < 5) {
      enemy->Hit(enemy->transform().Position() + Vector3(0.0f, 0.5f, -0.3f), 1.0f);
      ++hits;
      const double hitAt = Now();
      ASSERT_TRUE(RunUntil([&] { return !died.empty() || Trigger(*enemy) == "GetUp"; }, 2.6));
      EXPECT_GE(Now() - hitAt, 1.5 - 1e-6);
      if (!died.empty()) break;
      EXPECT_EQ(enemy->Health(), static_cast<int>(c.difficulty) - 2 * hits);
      EXPECT_FALSE(enemy->PinnedToGround());
      EXPECT_FALSE(enemy->GetCollider()->Enabled());
      const double upAt = Now();
      ASSERT_TRUE(RunUntil([&] { return enemy->GetCollider()->Enabled(); }, 2.6));
      EXPECT_GE(Now() - upAt, 1.5 - 1e-6);
      Run(0.3);
      EXPECT_EQ(Trigger(*enemy), "Run");
    }
    EXPECT_EQ(hits, c.hits);
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(died[0].enemy, spawned);
    EXPECT_FALSE(enemy) << "destroyed at the end of the frame it died in";
  }
}

// Death and reward come 1.5 to 2.5 s of real time after the hit, even with the game paused; the
// defeated enemy pays CurrentIncomeLevel x 6 whatever its difficulty, and its splash shows it.
TEST_F(EnemyLifeTest, DeathComesOnRealTimeAndPaysIncomeTimesSix) {
  PlayerData::SetCurrentIncomeLevel(4);
  std::vector<double> delays;
  for (int seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    Engine::Random::InitState(seed);
    died.clear();
    platform.SetTimeScale(1.0f);
    EnemyBehaviour& enemy = Walking(0.0f, 3.0f, seed % 2 ? Difficulty::Easy : Difficulty::Normal);
    auto* splash = enemy.Splash()->gameObject().GetComponentInParent<EnemySplashBehaviour>(true);
    ASSERT_NE(splash, nullptr);
    const auto moneyBefore = PlayerData::Money();
    platform.SetTimeScale(0.0f);
    enemy.Hit(enemy.transform().Position(), 0.5f);
    const double hitAt = Now();
    ASSERT_TRUE(RunUntil([&] { return !died.empty(); }, 3.0));
    const double delay = Now() - hitAt;
    EXPECT_GE(delay, 1.5 - 1e-6);
    EXPECT_LE(delay, 2.5 + Frame + 1e-6);
    delays.push_back(delay);
    EXPECT_EQ(died.size(), 1u);
    EXPECT_EQ(PlayerData::Money(), moneyBefore + PlayerData::ScientificFloat(24));

    EXPECT_TRUE(splash->gameObject().ActiveInHierarchy());
    EXPECT_EQ(splash->transform().Parent(), nullptr)
        << "no level loaded: the splash moves to the scene's root";
    EXPECT_EQ(splash->CoinText()->text(), "+24");
    EXPECT_TRUE(splash->CoinText()->gameObject().ActiveInHierarchy());
    EXPECT_EQ(splash->CoinParticle()->ParticleCount(), 12);
  }
  EXPECT_NE(delays.front(), delays.back()) << "the pause is drawn at random";
}

// The splash lies flat under the level's root, stays 2 s of real time, fades its decal over 1 s and
// is destroyed.
TEST_F(EnemyLifeTest, TheIncomeSaturatesInsteadOfOverflowing) {
  const std::pair<int, int> cases[] = {
      {1, 6}, {40, 240}, {357913941, 2147483646}, {357913942, 2147483647}, {2147483647, 2147483647}};
  for (const auto& [level, income] : cases) {
    PlayerData::SetCurrentIncomeLevel(level);
    EXPECT_EQ(EnemyBehaviour::Income(), income) << level;
  }
}

TEST_F(EnemyLifeTest, TheSplashFadesAfterTwoSecondsAndGoes) {
  platform.runtime().resources().RegisterTemplate(
      CpiTemplate::Game::Scripts::Models::LevelTemplate::PathOf("Test"),
      [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
        Engine::GameObject& root = scene.CreateGameObject("Level_Test", parent);
        root.AddComponent<LevelBehaviour>();
        return root;
      });
  InGameController* game = InGameController::Instance();
  game->SetLevels({"Test"});
  ASSERT_TRUE(game->Initialize(nullptr));
  LevelBehaviour* level = game->CurrentLevel();
  ASSERT_NE(level, nullptr);

  EnemyBehaviour& enemy = Walking(2.0f, 0.0f, Difficulty::Easy);
  Engine::Renderer* decal = enemy.Splash();
  enemy.Hit(enemy.transform().Position(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !died.empty(); }, 3.0));
  auto* splash = decal->gameObject().GetComponentInParent<EnemySplashBehaviour>(true);
  Engine::Ref<EnemySplashBehaviour> splashRef(splash);
  EXPECT_EQ(splash->transform().Parent(), &level->transform());
  const float alpha = decal->Material()->Alpha();
  EXPECT_GT(alpha, 0.0f);

  Step();
  EXPECT_LT(
      Engine::Quaternion::Angle(splash->transform().Rotation(), Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f)),
      0.01f);
  Engine::GameObject& coins = splash->CoinText()->gameObject();
  Run(1.9);
  EXPECT_FLOAT_EQ(decal->Material()->Alpha(), alpha);
  EXPECT_TRUE(coins.ActiveInHierarchy()) << "the coins won stay readable while the splash lies there";
  Run(0.6);
  EXPECT_LT(decal->Material()->Alpha(), alpha);
  EXPECT_GT(decal->Material()->Alpha(), 0.0f);
  EXPECT_TRUE(coins.ActiveInHierarchy());
  Run(1.0);
  EXPECT_FALSE(splashRef);
}

// Reaching the player (the sensor touches the player's collider): one point of damage, the splash
// without coins, "Died" once, no reward, and the enemy is gone.
TEST_F(EnemyLifeTest, ReachingThePlayerDealsOneDamageAndExplodesWithoutCoins) {
  PlayerData::SetCurrentIncomeLevel(4);
  LevelData rules = Level(Difficulty::Normal);
  rules.SetPlayerHealth(3);
  Engine::GameObject& player = platform.scene().CreateGameObject("Player");
  auto& health = player.AddComponent<PlayerHealth>();
  health.SetLevelsData(std::make_shared<LevelsData>(std::vector<LevelData>{rules}));
  player.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
  Step();
  ASSERT_EQ(health.Health(), 3);

  EnemyBehaviour& enemy = Spawn(0.0f, 3.5f);
  Engine::Ref<EnemyBehaviour> alive(&enemy);
  Engine::Renderer* decal = enemy.Splash();
  auto* splash = decal->gameObject().GetComponentInParent<EnemySplashBehaviour>(true);
  const auto moneyBefore = PlayerData::Money();
  // 3.1 s to climb and step up, then walking until the sensor (radius 0.45, centred 0.45 up) touches
  // the player's sphere (radius 0.5 at the origin); the walk's first frame and the physics step that
  // sees the touch add a few frames.
  ASSERT_TRUE(RunUntil([&] { return !died.empty(); }, 8.0));
  EXPECT_NEAR(Now(), 3.1 + (3.5 - std::sqrt(0.95 * 0.95 - 0.45 * 0.45)), 5 * Frame);
  EXPECT_EQ(health.Health(), 2);
  EXPECT_EQ(DiedCount(&enemy), 1);
  EXPECT_EQ(PlayerData::Money(), moneyBefore);
  EXPECT_TRUE(splash->gameObject().ActiveInHierarchy());
  EXPECT_FALSE(splash->CoinText()->gameObject().ActiveSelf());
  EXPECT_EQ(splash->CoinParticle()->ParticleCount(), 0);
  Step();
  EXPECT_FALSE(alive);
  Run(1.0);
  EXPECT_EQ(died.size(), 1u);
  EXPECT_EQ(health.Health(), 2);
}

// An enemy knocked into a "FallTrigger" falls to height -15 at 2 units/s and dies there, once; a
// pending get-up does not bring it back.
TEST_F(EnemyLifeTest, AHitEnemyThatEntersAFallTriggerFallsAndDies) {
  PlayerData::SetCurrentIncomeLevel(2);
  FallTrigger({5.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 10.0f});  // x from 4 to 6
  EnemyBehaviour& enemy = Walking(3.0f, 0.0f, Difficulty::UnderstandingDarkSoulsStory);
  enemy.Hit(enemy.transform().Position(), 1.0f);  // 5 units/s outward: it slides past x = 4
  const auto moneyBefore = PlayerData::Money();

  ASSERT_TRUE(RunUntil([&] { return enemy.IsFalling(); }, 1.0));
  EXPECT_GE(enemy.transform().Position().x, 4.0f - 0.5f);
  const double fallAt = Now();
  Run(3.0);  // past the get-up delay
  EXPECT_FALSE(enemy.IsDead());
  EXPECT_NE(Trigger(enemy), "GetUp");
  EXPECT_FALSE(enemy.PinnedToGround());
  EXPECT_LT(enemy.transform().Position().y, -1.0f);

  Engine::Ref<EnemyBehaviour> alive(&enemy);
  double lowest = 0.0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (alive) lowest = alive->transform().Position().y;
        return !died.empty();
      },
      10.0));
  EXPECT_NEAR(Now() - fallAt, 15.0 / 2.0, 0.1);
  EXPECT_NEAR(lowest, -15.0, 1e-3);
  EXPECT_EQ(died.size(), 1u);
  EXPECT_EQ(PlayerData::Money(), moneyBefore + PlayerData::ScientificFloat(12));
}

// A defeated enemy knocked over the edge keeps its death time: it dies 1.5 to 2.5 s after the hit,
// mid-fall, and once only.
TEST_F(EnemyLifeTest, ADefeatedEnemyThatFallsDiesOnTheHitsTiming) {
  PlayerData::SetCurrentIncomeLevel(2);
  FallTrigger({5.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 10.0f});
  EnemyBehaviour& enemy = Walking(3.0f, 0.0f, Difficulty::Easy);
  const auto moneyBefore = PlayerData::Money();
  const double hitAt = Now();
  enemy.Hit(enemy.transform().Position(), 1.0f);
  ASSERT_LE(enemy.Health(), 0);

  ASSERT_TRUE(RunUntil([&] { return enemy.IsFalling(); }, 1.0));
  ASSERT_TRUE(RunUntil([&] { return !died.empty(); }, 4.0));
  EXPECT_GE(Now() - hitAt, 1.5 - Frame);
  EXPECT_LE(Now() - hitAt, 2.5 + Frame);
  Run(8.0);
  EXPECT_EQ(died.size(), 1u);
  EXPECT_EQ(PlayerData::Money(), moneyBefore + PlayerData::ScientificFloat(12));
}

TEST_F(EnemyLifeTest, AnEnemyNeverHitWalksThroughAFallTrigger) {
  FallTrigger({0.0f, 0.0f, 2.0f}, {4.0f, 4.0f, 1.0f});  // across its way to the centre
  EnemyBehaviour& enemy = Walking(0.0f, 4.0f);
  Run(3.0);
  EXPECT_FALSE(enemy.IsFalling());
  EXPECT_LT(enemy.transform().Position().z, 1.2f);
  EXPECT_FLOAT_EQ(enemy.transform().Position().y, 0.0f);
  EXPECT_TRUE(died.empty());
}

// The level's end freezes every enemy where it is, whatever it was doing, for good; on a loss the ones
// on their feet cheer in place, the others stand idle.
TEST_F(EnemyLifeTest, LevelCompletionFreezesEnemiesWhereTheyAre) {
  EnemyBehaviour& walking = Walking(0.0f, 5.0f, Difficulty::Normal);
  EnemyBehaviour& knocked = Walking(-3.0f, 0.0f, Difficulty::Easy);
  EnemyBehaviour& climbing = Spawn(5.0f, 0.0f);
  Run(1.0);
  knocked.Hit(knocked.transform().Position(), 1.0f);
  Run(0.1);
  ASSERT_TRUE(knocked.BeingPushed());

  LevelBehaviour::Completed.Raise(false);
  const Vector3 w = walking.transform().Position(), c = climbing.transform().Position(),
                k = knocked.transform().Position();
  EXPECT_EQ(Trigger(walking), "Cheer");
  for (EnemyBehaviour* e : {&climbing, &knocked}) EXPECT_EQ(Trigger(*e), "Idle");
  EXPECT_FALSE(knocked.BeingPushed());

  Run(6.0);
  EXPECT_TRUE(died.empty()) << "the knocked enemy's pending death was cancelled";
  EXPECT_TRUE(Near(walking.transform().Position(), w));
  EXPECT_TRUE(Near(climbing.transform().Position(), c));
  EXPECT_TRUE(Near(knocked.transform().Position(), k));
  EXPECT_EQ(climbed.size(), 2u) << "only the enemies that had climbed before";
  // Unsubscribed at the first completion: a second one changes nothing.
  EXPECT_EQ(LevelBehaviour::Completed.SubscriberCount(), 0u);
}

TEST_F(EnemyLifeTest, AnInactiveEnemyNoLongerListensToCompletion) {
  EnemyBehaviour& enemy = Spawn(0.0f, 3.0f);
  EXPECT_EQ(LevelBehaviour::Completed.SubscriberCount(), 1u);
  enemy.gameObject().SetActive(false);
  EXPECT_EQ(LevelBehaviour::Completed.SubscriberCount(), 0u);
}

// Looks: the level's difficulty or up to two steps easier, never below 0, and always inside the
// material lists, however short they are or however large the difficulty read from data.
TEST_F(EnemyLifeTest, LooksComeFromTheDifficultyAndStayInsideTheMaterialLists) {
  struct Case {
    int difficulty;
    int materials;
    int lowest, highest;  // material index range
  };
  const Case cases[] = {
      {0, 6, 0, 0}, {1, 6, 0, 1}, {5, 6, 3, 5}, {5, 3, 2, 2}, {9, 6, 5, 5}, {3, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty * 10 + c.materials);
    EnemyBuilder::Settings settings;
    for (int i = 0; i < c.materials; ++i) {
      settings.bodyMaterials.push_back(Engine::Material::Create("Body" + std::to_string(i)));
      settings.splashMaterials.push_back(Engine::Material::Create("Splash" + std::to_string(i)));
    }
    std::vector<int> seen;
    for (int n = 0; n < 12; ++n) {
      EnemyBehaviour& enemy = Spawn(0.0f, 3.0f, static_cast<Difficulty>(c.difficulty), settings);
      const std::string body = enemy.Model()->SharedMaterial()->Name();
      // The figure's head and arms wear the torso's look too.
      int wearing = 0;
      for (Engine::Renderer* part :
           enemy.Model()->transform().Parent()->gameObject().GetComponentsInChildren<Engine::Renderer>()) {
        wearing += part->SharedMaterial()->Name() == body ? 1 : 0;
      }
      EXPECT_EQ(wearing, 4) << "torso, head and two arms";
      const std::string splash = enemy.Splash()->SharedMaterial()->Name();
      const int index = std::stoi(body.substr(4));
      EXPECT_GE(index, c.lowest);
      EXPECT_LE(index, c.highest);
      EXPECT_EQ(splash, "Splash" + std::to_string(index));
      EXPECT_EQ(enemy.Health(), c.difficulty);
      Engine::Destroy(enemy.gameObject());
      seen.push_back(index);
    }
    if (c.lowest != c.highest) {
      EXPECT_NE(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()));
    }
  }
}

// An enemy exactly at the centre has no direction to face or to be pushed along: its rotation stays
// as it was and no NaN gets in.
TEST_F(EnemyLifeTest, AnEnemyAtTheOriginKeepsItsRotationAndGetsNoPush) {
  EnemyBehaviour& enemy = Spawn(0.0f, 0.0f, Difficulty::Hard);
  EXPECT_EQ(enemy.transform().Rotation(), Engine::Quaternion::Identity());
  Run(3.5);  // climbed and walking toward where it already is
  EXPECT_TRUE(Finite(enemy.transform().Rotation()));
  enemy.Hit(Vector3::Zero(), 1.0f);
  EXPECT_TRUE(Finite(enemy.transform().Rotation()));
  EXPECT_EQ(enemy.GetRigidbody()->Velocity(), Vector3::Zero());
  Run(0.2);
  EXPECT_TRUE(enemy.PinnedToGround());
  EXPECT_TRUE(enemy.transform().Position().IsFinite());
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

// Every look has its own size, growing with the difficulty; the body the fist hits stays the same.
TEST_F(EnemyLifeTest, EachLookHasItsOwnSizeAndTheCollidersKeepTheirs) {
  const std::vector<float> sizes = EnemyBuilder::DefaultLookSizes();
  ASSERT_EQ(sizes.size(), static_cast<size_t>(EnemyBuilder::LookCount));
  for (size_t i = 1; i < sizes.size(); ++i) EXPECT_GT(sizes[i], sizes[i - 1]) << i;
  std::vector<bool> seen(sizes.size(), false);
  for (int difficulty = 0; difficulty <= 5; ++difficulty) {
    for (int n = 0; n < 8; ++n) {
      EnemyBehaviour& enemy = Spawn(0.0f, 3.0f, static_cast<Difficulty>(difficulty));
      ASSERT_NE(enemy.Figure(), nullptr);
      const int look = enemy.LookIndex();
      ASSERT_GE(look, 0);
      ASSERT_LT(look, EnemyBuilder::LookCount);
      seen[static_cast<size_t>(look)] = true;
      EXPECT_TRUE(Near(enemy.Figure()->LocalScale(), Vector3::One() * sizes[static_cast<size_t>(look)]))
          << "difficulty " << difficulty << ", look " << look;
      auto* body = enemy.gameObject().GetComponent<Engine::CapsuleCollider>();
      ASSERT_NE(body, nullptr);
      EXPECT_FLOAT_EQ(body->Radius(), EnemyBuilder::Settings{}.bodyRadius);
      Engine::Destroy(enemy.gameObject());
    }
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "look " << i << " never drawn";
}

// The limbs swing from their pivots: running, the legs move in opposition; cheering, the arms go up.
TEST_F(EnemyLifeTest, TheClipsSwingTheLimbsFromTheirPivots) {
  Engine::GameObject& go = EnemyBuilder::Build(platform.scene(), nullptr);
  auto* animation = go.GetComponent<EnemyAnimationController>();
  Engine::Transform* legL = go.transform().Find("Model/HipL");
  Engine::Transform* legR = go.transform().Find("Model/HipR");
  Engine::Transform* armL = go.transform().Find("Model/ShoulderL");
  ASSERT_TRUE(legL && legR && armL);
  animation->PlayRun();
  // Over one stride the feet pass each other: one forward while the other is back.
  float apart = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    const float l = legL->TransformPoint(Vector3(0.0f, -0.4f, 0.0f)).z - legL->Position().z;
    const float r = legR->TransformPoint(Vector3(0.0f, -0.4f, 0.0f)).z - legR->Position().z;
    if (l * r < 0.0f) apart = std::max(apart, std::abs(l - r));
  }
  EXPECT_GT(apart, 0.2f);
  animation->PlayCheer();
  Run(0.1);
  const Vector3 hand = armL->TransformPoint(Vector3(0.0f, -0.4f, 0.0f));
  EXPECT_GT(hand.y, armL->Position().y) << "the arm raised above the shoulder";
  EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

// A won level leaves even the enemies on their feet standing idle.
TEST_F(EnemyLifeTest, AWonLevelLeavesEveryEnemyIdle) {
  EnemyBehaviour& walking = Walking(0.0f, 5.0f);
  Run(0.5);
  LevelBehaviour::Completed.Raise(true);
  EXPECT_EQ(Trigger(walking), "Idle");
}

// Controller of the animation triggers: the first climb sets nothing, and no trigger is set twice in
// a row, so the state machine sees each change once.
TEST_F(EnemyLifeTest, AnimationTriggersAreNeverSetTwiceInARow) {
  Engine::GameObject& go = EnemyBuilder::Build(platform.scene(), nullptr);
  auto* animation = go.GetComponent<EnemyAnimationController>();
  auto* animator = go.GetComponent<Engine::Animator>();
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Climb");
  animation->PlayClimb();
  EXPECT_FALSE(animator->IsTriggerSet("Climb"));

  animation->PlayRun();
  EXPECT_TRUE(animator->IsTriggerSet("Run"));
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  animation->PlayRun();
  EXPECT_FALSE(animator->IsTriggerSet("Run"));

  const std::pair<void (EnemyAnimationController::*)(), const char*> plays[] = {
      {&EnemyAnimationController::PlayPushedBack, "PushedBack"},
      {&EnemyAnimationController::PlayPushedFall, "PushedFall"},
      {&EnemyAnimationController::PlayGetUp, "GetUp"},
      {&EnemyAnimationController::PlayIdle, "Idle"},
      {&EnemyAnimationController::PlayEndClimb, "EndClimb"},
      {&EnemyAnimationController::PlayClimb, "Climb"},
      {&EnemyAnimationController::PlayCheer, "Cheer"},
  };
  for (const auto& [play, state] : plays) {
    (animation->*play)();
    Step();
    EXPECT_EQ(animator->CurrentStateName(), state);
  }
  EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

// A hit during the climb ends the climb for good: no "Climbed", no stale "EndClimb" on the knocked
// enemy, and it gets up and walks like any other.
TEST_F(EnemyLifeTest, AHitDuringTheClimbCancelsTheEndOfTheClimb) {
  EnemyBehaviour& enemy = Spawn(0.0f, 3.0f, Difficulty::Hard);
  Run(1.0);
  enemy.Hit(enemy.transform().Position(), 0.5f);
  ASSERT_TRUE(RunUntil([&] { return Trigger(enemy) == "GetUp"; }, 2.6));
  EXPECT_TRUE(climbed.empty());
  ASSERT_TRUE(RunUntil([&] { return Trigger(enemy) == "Run"; }, 2.8));
  EXPECT_TRUE(climbed.empty());
  EXPECT_FLOAT_EQ(enemy.transform().Position().y, 0.0f);
}

// The template as the spawner creates it: through the resources, by its path.
TEST_F(EnemyLifeTest, TheTemplateInstantiatesByPathWithEverythingTheEnemyNeeds) {
  platform.runtime().resources().RegisterTemplate(std::string(EnemyBuilder::TemplatePath),
                                                  EnemyBuilder::Template());
  Engine::GameObject* go = Engine::Resources::Instantiate(EnemyBuilder::TemplatePath, spawnPath);
  ASSERT_NE(go, nullptr);
  auto* enemy = go->GetComponent<EnemyBehaviour>();
  ASSERT_NE(enemy, nullptr);
  enemy->InitializeAtRandomDifficulty(Level(Difficulty::Easy));
  ASSERT_NE(enemy->GetCollider(), nullptr);
  EXPECT_FALSE(enemy->GetCollider()->IsTrigger()) << "the collider the fist hits is the solid body";
  ASSERT_NE(enemy->GetRigidbody(), nullptr);
  EXPECT_FALSE(enemy->GetRigidbody()->UseGravity());
  ASSERT_NE(enemy->Animation(), nullptr);
  EXPECT_FALSE(enemy->Splash()->gameObject().ActiveInHierarchy());
  auto controller = EnemyBuilder::AnimatorController();
  for (const char* trigger :
       {"Climb", "EndClimb", "Run", "Idle", "PushedBack", "PushedFall", "GetUp", "Cheer"}) {
    EXPECT_TRUE(controller->HasTrigger(trigger)) << trigger;
    EXPECT_TRUE(controller->FindState(trigger) != nullptr) << trigger;
  }
  EXPECT_EQ(controller->State(controller->DefaultStateIndex()).name, "Climb");
}

}  // namespace
}  // namespace EnemyTest

namespace EnemyTest {
namespace {

// On a real platform with its fall triggers: an enemy knocked from near the edge slides off, falls and
// dies; one knocked from the middle lies down on the platform and gets up.
TEST_F(EnemyLifeTest, OnTheLevelsPlatformAKnockOverTheEdgeEndsInAFall) {
  using CpiTemplate::Game::Scripts::Levels::LevelBuilder;
  using CpiTemplate::Game::Scripts::Models::PlatformType;
  LevelBuilder::BuildPlatform(platform.scene(), nullptr, PlatformType::Circle, nullptr);
  const float radius = LevelBuilder::Radius(PlatformType::Circle);
  EnemyBehaviour& nearEdge = Spawn(0.0f, radius + 0.5f, Difficulty::Hard);
  EnemyBehaviour& middle = Spawn(radius + 0.5f, 0.0f, Difficulty::Hard);
  Run(3.3);  // both just started walking
  nearEdge.Hit(nearEdge.transform().Position(), 1.0f);
  Run(1.9);
  const Vector3 start = middle.transform().Position();
  ASSERT_NEAR(start.x, radius - 1.5f, 0.15f);
  middle.Hit(start, 0.5f);

  ASSERT_TRUE(RunUntil([&] { return middle.PinnedToGround(); }, 2.0));
  EXPECT_LT(middle.transform().Position().x, radius);
  EXPECT_GT(middle.transform().Position().x, start.x + 0.5f);
  EXPECT_TRUE(nearEdge.IsFalling());
  ASSERT_TRUE(RunUntil([&] { return Trigger(middle) == "Run"; }, 5.5));
  EXPECT_FALSE(middle.IsFalling());
  ASSERT_TRUE(RunUntil([&] { return died.size() == 1; }, 10.0));
  EXPECT_EQ(died[0].enemy, &nearEdge);
}

}  // namespace
}  // namespace EnemyTest
