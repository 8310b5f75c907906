#include "app/web/GameStateProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay/AutoPlayer.h"
#include "app/headless/HeadlessSession.h"
#include "engine/ui/Screen.h"
#include "game/profile/PlayerData.h"

namespace App {
namespace {

using nlohmann::json;

// The headless screen (1080 x 2340 pixels) shown as a 390 x 845 CSS-pixel canvas.
GameStateProbe::Mapping PhoneMapping() {
  GameStateProbe::Mapping mapping;
  mapping.cssWidth = 390.0;
  mapping.cssHeight = 845.0;
  mapping.pixelWidth = Engine::Screen::Width();
  mapping.pixelHeight = Engine::Screen::Height();
  return mapping;
}

json Probe(const GameStateProbe::Mapping& mapping = PhoneMapping()) {
  return json::parse(GameStateProbe::State(mapping));
}

bool ShowsText(const json& state, const std::string& text) {
  const json& texts = state.at("texts");
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

HeadlessArguments Seeded() {
  HeadlessArguments arguments;
  arguments.seed = 7;
  arguments.speed = true;
  return arguments;
}

class GameStateProbeTest : public ::testing::Test {
 protected:
  // Frames until the level waits for its first tap, with the cover between levels gone.
  json StepToTapToStart(HeadlessSession& session) {
    json state;
    for (int frame = 0; frame < 600; ++frame) {
      session.platform().Step();
      state = Probe();
      if (ShowsText(state, "Tap To Start") && !state.at("transition").get<bool>()) return state;
    }
    ADD_FAILURE() << "no \"Tap To Start\" in 600 frames: " << state.dump();
    return state;
  }
};

// The money's prefix is a float: 12 is stored as 1.2f x 10^1, which widened to double is
// 12.000000476837158; the hook reads it back as the player sees it.
TEST_F(GameStateProbeTest, MoneyReadsAtTheFloatPrecisionItIsKeptIn) {
  HeadlessSession session(Seeded());
  ASSERT_TRUE(session.Booted());
  StepToTapToStart(session);
  for (const double amount : {12.0, 0.1, 1234567.0, 3.5e20}) {
    CpiTemplate::Game::Scripts::Models::PlayerData::SetMoney(Quenzo::FloatingPoint::ScientificFloat(amount));
    const json state = Probe();
    EXPECT_DOUBLE_EQ(state.at("money").get<double>(), amount);
  }
}

TEST_F(GameStateProbeTest, ALevelWaitingForItsTapHasAPlayerAndNoEnemies) {
  HeadlessSession session(Seeded());
  ASSERT_TRUE(session.Booted());
  json state = StepToTapToStart(session);
  EXPECT_EQ(state.at("level"), 1);
  EXPECT_EQ(state.at("playerState"), "Idle");
  EXPECT_EQ(state.at("wavesStarted"), false);
  EXPECT_TRUE(state.at("enemies").empty());
  EXPECT_EQ(state.at("money"), 0.0);
  EXPECT_FALSE(state.at("activePanel").get<std::string>().empty()) << state.dump();
  EXPECT_EQ(state.at("activePopup"), "");
  // The player stands in the middle of the screen, across; its reach is the arm's full length.
  const json& player = state.at("player");
  EXPECT_NEAR(player.at("x").get<double>(), 195.0, 1.0);
  EXPECT_GT(player.at("y").get<double>(), 0.0);
  EXPECT_LT(player.at("y").get<double>(), 845.0);
  EXPECT_GT(player.at("reach").get<double>(), 0.0);
}

TEST_F(GameStateProbeTest, PagePositionsFollowTheCanvasMapping) {
  HeadlessSession session(Seeded());
  ASSERT_TRUE(session.Booted());
  StepToTapToStart(session);
  GameStateProbe::Mapping pixels;  // one CSS pixel per pixel
  pixels.cssWidth = Engine::Screen::Width();
  pixels.cssHeight = Engine::Screen::Height();
  pixels.pixelWidth = Engine::Screen::Width();
  pixels.pixelHeight = Engine::Screen::Height();
  GameStateProbe::Mapping half = pixels;
  half.cssWidth /= 2.0;
  half.cssHeight /= 2.0;
  const json full = Probe(pixels).at("player");
  const json halved = Probe(half).at("player");
  EXPECT_NEAR(full.at("x").get<double>(), Engine::Screen::Width() / 2.0, 1.0);
  EXPECT_NEAR(halved.at("x").get<double>(), full.at("x").get<double>() / 2.0, 1e-3);
  EXPECT_NEAR(halved.at("y").get<double>(), full.at("y").get<double>() / 2.0, 1e-3);
}

TEST_F(GameStateProbeTest, EnemiesComeWithTheirPositionsOnceTheWavesStart) {
  HeadlessSession session(Seeded());
  ASSERT_TRUE(session.Booted());
  AutoPlayer idle(AutoPlayer::Kind::Idle);  // taps to start, then never touches
  bool sawTargetable = false;
  for (int frame = 0; frame < 900 && !sawTargetable; ++frame) {
    idle.Tick();
    session.platform().Step();
    const json state = Probe();
    for (const json& enemy : state.at("enemies")) {
      const double groundX = enemy.at("groundX"), groundZ = enemy.at("groundZ");
      EXPECT_NEAR(enemy.at("distance").get<double>(), std::hypot(groundX, groundZ), 1e-4);
      if (!enemy.at("targetable").get<bool>()) continue;
      sawTargetable = true;
      EXPECT_TRUE(state.at("wavesStarted").get<bool>());
      ASSERT_TRUE(enemy.at("x").is_number()) << enemy.dump();
      EXPECT_GE(enemy.at("x").get<double>(), 0.0);
      EXPECT_LE(enemy.at("x").get<double>(), 390.0);
      EXPECT_GE(enemy.at("y").get<double>(), 0.0);
      EXPECT_LE(enemy.at("y").get<double>(), 845.0);
    }
  }
  EXPECT_TRUE(sawTargetable) << "no enemy came within reach in 15 s";
}

// The hook is read-only: a run probed every frame plays exactly as the same run unprobed.
TEST_F(GameStateProbeTest, ProbingEveryFrameDoesNotChangeTheGame) {
  auto play = [](bool probe) {
    HeadlessSession session(Seeded());
    EXPECT_TRUE(session.Booted());
    AutoPlayer bot(AutoPlayer::Kind::Bot);
    for (int frame = 0; frame < 1500; ++frame) {
      bot.Tick();
      session.platform().Step();
      if (probe) GameStateProbe::State(PhoneMapping());
    }
    json state = Probe();
    // Instance ids count on across the process's sessions.
    for (json& enemy : state.at("enemies")) enemy.erase("id");
    return state;
  };
  const json probed = play(true);
  const json unprobed = play(false);
  EXPECT_EQ(probed, unprobed) << probed.dump() << "\n" << unprobed.dump();
  EXPECT_GT(unprobed.at("money").get<double>(), 0.0) << "the bot should have earned something";
}

}  // namespace
}  // namespace App
