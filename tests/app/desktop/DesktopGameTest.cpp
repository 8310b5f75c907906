#include "app/desktop/DesktopGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/scene/SceneStyle.h"
#include "engine/platform/gl/Multisampling.h"
#include "game/profile/PlayerData.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;

struct PictureStats {
  double lumaSpread = 0.0;        // standard deviation of the luma, 0..1
  double centreOfPlatform = 0.0;  // share of the centre's pixels with the platform's colour
};

double Luma(const uint8_t* p) {
  return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
}

// A lit surface keeps roughly its hue (the light and the ambient tint it a little) and loses or gains
// brightness: compare colours scaled to their brightest channel.
bool HasPlatformColour(const uint8_t* p) {
  const Engine::Color want = SceneStyle::PlatformColor;
  const double wantMax = std::max({want.r, want.g, want.b});
  const double gotMax = std::max({p[0], p[1], p[2]}) / 255.0;
  if (gotMax < 0.55) return false;  // the platform's shadowed rim is not what the centre shows
  const double got[3] = {p[0] / 255.0 / gotMax, p[1] / 255.0 / gotMax, p[2] / 255.0 / gotMax};
  const double ref[3] = {want.r / wantMax, want.g / wantMax, want.b / wantMax};
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - ref[c]) > 0.085) return false;
  return true;
}

PictureStats Measure(const Engine::SdlPlatform::Capture& picture) {
  PictureStats stats;
  const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  double sum = 0.0, squares = 0.0;
  for (size_t i = 0; i < pixels; ++i) {
    const double y = Luma(&picture.rgba[i * 4]);
    sum += y;
    squares += y * y;
  }
  const double mean = sum / static_cast<double>(pixels);
  stats.lumaSpread = std::sqrt(std::max(0.0, squares / static_cast<double>(pixels) - mean * mean));

  // The middle fifth of the picture each way: where the camera keeps the player and the platform.
  int inside = 0, matching = 0;
  for (int y = picture.height * 2 / 5; y < picture.height * 3 / 5; ++y) {
    for (int x = picture.width * 2 / 5; x < picture.width * 3 / 5; ++x) {
      ++inside;
      const size_t at =
          (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
      if (HasPlatformColour(&picture.rgba[at])) ++matching;
    }
  }
  stats.centreOfPlatform = inside > 0 ? static_cast<double>(matching) / inside : 0.0;
  return stats;
}

// The whole desktop game, drawn without a display by SDL's offscreen driver, with the scripted player
// playing the first level.
// --msaa wins over BRAKKOR_MSAA, which wins over auto; a value that is not a mode leaves auto.
TEST(DesktopGame, MultisamplingComesFromTheFlagThenTheEnvironment) {
  using Mode = Engine::Multisampling::Mode;
  const struct {
    std::vector<std::string> args;
    const char* environment;  // nullptr: unset
    Mode mode;
  } cases[] = {
      {{}, nullptr, Mode::Auto},
      {{}, "off", Mode::Off},
      {{}, "ON", Mode::On},
      {{}, "sometimes", Mode::Auto},
      {{"--msaa", "on"}, "off", Mode::On},
      {{"--msaa", "off"}, nullptr, Mode::Off},
      {{"--msaa", "auto"}, "on", Mode::Auto},
  };
  for (const auto& c : cases) {
    if (c.environment) {
      setenv(Engine::Multisampling::EnvironmentVariable, c.environment, 1);
    } else {
      unsetenv(Engine::Multisampling::EnvironmentVariable);
    }
    auto parsed = DesktopArguments::Parse(c.args);
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_EQ(DesktopGame::OptionsFor(*parsed.arguments).multisampling, c.mode)
        << (c.args.empty() ? "" : c.args[1]) << " / " << (c.environment ? c.environment : "unset");
  }
  unsetenv(Engine::Multisampling::EnvironmentVariable);
  for (const char* bad : {"4", "", "--bot"})
    EXPECT_FALSE(DesktopArguments::Parse({"--msaa", bad}).arguments) << bad;
  EXPECT_FALSE(DesktopArguments::Parse({"--msaa"}).arguments);
}

TEST(DesktopGame, DrawsALevelBeingPlayed) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto parsed = DesktopArguments::Parse({"--screenshot", "unused.png", "--seed", "1"});
  ASSERT_TRUE(parsed.arguments) << parsed.error;
  Engine::SdlPlatform::Options options = DesktopGame::OptionsFor(*parsed.arguments);
  options.memoryStorage = true;
  options.hidden = true;
  DesktopGame game(*parsed.arguments, std::move(options));
  std::string error;
  ASSERT_TRUE(game.Init(&error)) << error;

  const auto moneyAtStart = PlayerData::Money();
  // Ten seconds of the fixed 1/60 s clock: the level loads, the bot taps and fights.
  ASSERT_TRUE(game.RenderFrames(600));
  EXPECT_GT(PlayerData::Money(), moneyAtStart) << "the bot's punches earned nothing";

  const Engine::SdlPlatform::Capture& picture = game.LastCapture();
  ASSERT_EQ(picture.width, Engine::SdlPlatform::DefaultWidth);
  ASSERT_EQ(picture.height, Engine::SdlPlatform::DefaultHeight);
  ASSERT_EQ(picture.rgba.size(), static_cast<size_t>(picture.width * picture.height * 4));
  const PictureStats stats = Measure(picture);
  EXPECT_GT(stats.lumaSpread, 0.05) << "the picture is (nearly) one colour";
  EXPECT_GT(stats.centreOfPlatform, 0.5) << "the platform is not in the middle of the picture";
  // The colour test tells the platform from the sky above it and the ground below it.
  const auto pixel = [&picture](int x, int y) {
    return &picture
                .rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) *
                      4];
  };
  EXPECT_FALSE(HasPlatformColour(pixel(picture.width / 2, picture.height / 5)));
  EXPECT_FALSE(HasPlatformColour(pixel(picture.width / 2, picture.height - 2)));
}

}  // namespace
}  // namespace App
