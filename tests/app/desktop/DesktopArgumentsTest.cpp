/*
 * Checks how the desktop game's command line is parsed. Parse returns either the arguments or an
 * error text, and the tests cover the defaults, the flags with their values and the lines it must
 * refuse. Some flags affect other settings: a screenshot alone also sets a frame count and turns
 * the bot on.
 */
#include "app/desktop/DesktopArguments.h"

#include <gtest/gtest.h>

namespace App {
namespace {

TEST(DesktopArguments, ScreenshotRunsAFixedNumberOfFrames) {
  auto parsed = DesktopArguments::Parse({"--screenshot", "shot.png"});
  ASSERT_TRUE(parsed.arguments) << parsed.error;
  EXPECT_EQ(parsed.arguments->screenshot, "shot.png");
  EXPECT_EQ(parsed.arguments->frames, DesktopArguments::DefaultScreenshotFrames);
  EXPECT_TRUE(parsed.arguments->bot) << "a screenshot shows the game being played";

  // The flags come in another order here, and an explicit 30 wins over the default screenshot
  // frame count.
  parsed = DesktopArguments::Parse(
      {"--frames", "30", "--screenshot", "a.png", "--width", "400", "--height", "866", "--seed", "7"});
  ASSERT_TRUE(parsed.arguments) << parsed.error;
  EXPECT_EQ(parsed.arguments->frames, 30);
  EXPECT_EQ(parsed.arguments->width, 400);
  EXPECT_EQ(parsed.arguments->height, 866);
  EXPECT_EQ(parsed.arguments->seed, 7u);
}

TEST(DesktopArguments, PlaysUntilClosedByDefault) {
  auto parsed = DesktopArguments::Parse({});
  ASSERT_TRUE(parsed.arguments);
  // Zero is what a run without --frames gets. Typed explicitly, "--frames 0" is refused.
  EXPECT_EQ(parsed.arguments->frames, 0);
  EXPECT_TRUE(parsed.arguments->screenshot.empty());
  EXPECT_FALSE(parsed.arguments->bot);
  EXPECT_TRUE(DesktopArguments::Parse({"--bot"}).arguments->bot);
  EXPECT_TRUE(DesktopArguments::Parse({"--help"}).arguments->help);
}

TEST(DesktopArguments, RefusesBadCommandLines) {
  // Covers missing values, a flag where a value belongs, numbers that are malformed or out of
  // range, and an unknown flag. A width of 10 is refused although it is a plain number.
  const std::vector<std::vector<std::string>> bad = {
      {"--screenshot"},    {"--screenshot", "--frames"},
      {"--frames", "0"},   {"--frames", "ten"},
      {"--frames", "-5"},  {"--width", "10"},
      {"--height", "1e9"}, {"--seed", "-1"},
      {"--fullscreen"},    {"--frames"},
      {"--server"},        {"--server", "--bot"},
  };
  for (const auto& args : bad) {
    auto parsed = DesktopArguments::Parse(args);
    // A refusal has to show both ways: no arguments and a non-empty error.
    EXPECT_FALSE(parsed.arguments) << args.front();
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(DesktopArguments, TakesTheBackendsAddressAndTheOfflineSwitch) {
  auto parsed = DesktopArguments::Parse({"--server", "http://127.0.0.1:8420/tracker", "--offline"}).arguments;
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->server, "http://127.0.0.1:8420/tracker");
  EXPECT_TRUE(parsed->offline);
  EXPECT_FALSE(DesktopArguments::Parse({}).arguments->offline);
}

}  // namespace
}  // namespace App
