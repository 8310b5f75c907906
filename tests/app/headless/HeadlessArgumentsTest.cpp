/*
 * Checks the command-line parser with tables, each row pairing an argument list with the outcome
 * it must give. Parse returns optional arguments together with an error text, and the error is
 * read only for rows that must fail. After the tables, a few command lines are parsed again and
 * their fields checked one by one. No session is started, so only the reading of options is
 * tested, not what they do to the game.
 */
#include "app/headless/HeadlessArguments.h"

#include <gtest/gtest.h>

using App::HeadlessArguments;

TEST(HeadlessArgumentsTest, ParsesOptionsAndRejectsBadInputWithAClearError) {
  // errorFragment is looked at only when ok is false.
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string errorFragment;
  };
  // Many rows sit at the edge of a rule. --dt accepts 0.000001 and 10 but not 9e-7 or 10.5. The
  // seed 99999999999 is above the largest unsigned 32-bit value, 4294967295, so it must be refused
  // and not cut down. An option name is not taken as a value: "--server --offline" fails for want
  // of a URL. Repeating the same player is fine, while two different ones clash, and "--bot
  // person" differs from plain "--bot". --upgrades needs exactly three whole numbers, each at
  // least 1.
  const Case cases[] = {
      {{}, true, ""},
      {{"--frames", "120", "--dt", "0.02", "--seed", "42"}, true, ""},
      {{"--help"}, true, ""},
      {{"--level", "3", "--bot", "--seed", "1", "--json", "--speed"}, true, ""},
      {{"--idle", "--idle"}, true, ""},
      {{"--frames"}, false, "--frames"},
      {{"--frames", "-1"}, false, "--frames"},
      {{"--frames", "12x"}, false, "--frames"},
      {{"--dt", "0"}, false, "--dt"},
      {{"--dt", "nan"}, false, "--dt"},
      // Frame counts are worked out from --dt: one too short overflowed their conversion.
      {{"--dt", "1e-17"}, false, "--dt"},
      {{"--dt", "9e-7"}, false, "--dt"},
      {{"--dt", "0.000001"}, true, ""},
      {{"--dt", "10"}, true, ""},
      {{"--dt", "10.5"}, false, "--dt"},
      {{"--data-dir", "/tmp/game"}, true, ""},
      {{"--data-dir"}, false, "--data-dir"},
      {{"--data-dir", ""}, false, "--data-dir"},
      {{"--seed", "99999999999"}, false, "--seed"},
      {{"--level"}, false, "--level"},
      {{"--level", "0"}, false, "--level"},
      {{"--level", "two"}, false, "--level"},
      {{"--bot", "--idle"}, false, "--bot and --idle cannot be used together"},
      {{"--levels", "10", "--bot", "--seed", "1", "--speed", "--json"}, true, ""},
      {{"--levels"}, false, "--levels"},
      {{"--levels", "0"}, false, "--levels"},
      {{"--levels", "-2"}, false, "--levels"},
      {{"--levels", "ten"}, false, "--levels"},
      {{"--level=3"}, false, "unknown option '--level=3'"},
      {{"--level", "3", "--bot", "person", "--seed", "1"}, true, ""},
      {{"--bot", "persn"}, false, "--bot takes no model or 'person', not 'persn'"},
      {{"--bot", "person", "--bot"}, false, "--bot person and --bot cannot be used together"},
      {{"--idle", "--bot", "person"}, false, "--idle and --bot person cannot be used together"},
      {{"--upgrades", "3,2,5"}, true, ""},
      {{"--upgrades"}, false, "--upgrades"},
      {{"--upgrades", "3,2"}, false, "--upgrades"},
      {{"--upgrades", "3,2,5,1"}, false, "--upgrades"},
      {{"--upgrades", "0,1,1"}, false, "--upgrades"},
      {{"--upgrades", "3,,5"}, false, "--upgrades"},
      {{"--upgrades", "3,2,5,"}, false, "--upgrades"},
      {{"--upgrades", "a,b,c"}, false, "--upgrades"},
      {{"--upgrades", "1,1,99999999999"}, false, "--upgrades"},
      {{"--server", "http://127.0.0.1:9/tracker", "--offline"}, true, ""},
      {{"--server"}, false, "--server needs a URL"},
      {{"--server", "--offline"}, false, "--server needs a URL"},
  };
  for (const Case& c : cases) {
    auto result = HeadlessArguments::Parse(c.args);
    // An expectation and not an assertion, so one bad row does not hide the rows after it; the
    // printed arguments tell which row failed.
    EXPECT_EQ(result.arguments.has_value(), c.ok) << testing::PrintToString(c.args);
    if (!c.ok) {
      // Part of the message is enough, so the wording around it can change as long as the fragment
      // stays.
      EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
    }
  }
  // The optional is moved out of the temporary result, so it stays valid after this statement.
  auto parsed = HeadlessArguments::Parse({"--frames", "120", "--dt", "0.02", "--seed", "42"}).arguments;
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->frames, 120);
  EXPECT_DOUBLE_EQ(parsed->frameSeconds, 0.02);
  EXPECT_EQ(parsed->seed, 42u);
  // Frame count, frame time and seed do not ask for a level by themselves.
  EXPECT_FALSE(parsed->PlaysLevel());
  EXPECT_FALSE(parsed->server);
  EXPECT_FALSE(parsed->offline);
  parsed = HeadlessArguments::Parse({"--server", "https://tq.example/tracker", "--offline"}).arguments;
  ASSERT_TRUE(parsed);
  // An unset server would compare unequal to the text, so this also checks that the option was
  // stored.
  EXPECT_EQ(parsed->server, "https://tq.example/tracker");
  EXPECT_TRUE(parsed->offline);
}

TEST(HeadlessArgumentsTest, TheDataDirectoryComesFromTheOptionThenTheEnvironmentElseMemory) {
  struct Case {
    std::vector<std::string> args;
    // Stands for the environment variable's value and goes in as Parse's second argument, so the
    // test need not change the real environment. nullptr is a variable that is not set.
    const char* variable;
    std::string directory;
  };
  // The row with both sources shows that the option wins over the variable, and the last one that
  // a relative path is kept as written.
  const Case cases[] = {
      {{}, nullptr, ""},
      {{}, "", ""},
      {{}, "/srv/env", "/srv/env"},
      {{"--data-dir", "/srv/option"}, "/srv/env", "/srv/option"},
      {{"--data-dir", "relative/dir"}, nullptr, "relative/dir"},
  };
  for (const Case& c : cases) {
    auto parsed = HeadlessArguments::Parse(c.args, c.variable).arguments;
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(parsed) << testing::PrintToString(c.args);
    EXPECT_EQ(parsed->dataDirectory, c.directory) << testing::PrintToString(c.args);
  }
}

TEST(HeadlessArgumentsTest, AnyLevelOptionPlaysALevelAndTheIdlePlayerIsTheDefault) {
  struct Case {
    std::vector<std::string> args;
    bool playsLevel;
    HeadlessArguments::Player player;
  };
  // --frames, --speed and --upgrades alone leave PlaysLevel() false; --level, --levels, --json,
  // --idle and --bot each turn it on. The word after --bot is a model only when it is not another
  // option: "--bot --seed 2" is the plain bot, "--bot person" the person.
  const Case cases[] = {
      {{"--frames", "10"}, false, HeadlessArguments::Player::Idle},
      {{"--level", "2"}, true, HeadlessArguments::Player::Idle},
      {{"--json"}, true, HeadlessArguments::Player::Idle},
      {{"--idle"}, true, HeadlessArguments::Player::Idle},
      {{"--bot"}, true, HeadlessArguments::Player::Bot},
      {{"--speed"}, false, HeadlessArguments::Player::Idle},
      {{"--levels", "3"}, true, HeadlessArguments::Player::Idle},
      {{"--levels", "3", "--bot"}, true, HeadlessArguments::Player::Bot},
      {{"--bot", "--seed", "2"}, true, HeadlessArguments::Player::Bot},
      {{"--bot", "person"}, true, HeadlessArguments::Player::Person},
      {{"--bot", "person", "--bot", "person", "--levels", "2"}, true, HeadlessArguments::Player::Person},
      {{"--upgrades", "2,2,2"}, false, HeadlessArguments::Player::Idle},
  };
  for (const Case& c : cases) {
    auto parsed = HeadlessArguments::Parse(c.args).arguments;
    ASSERT_TRUE(parsed) << testing::PrintToString(c.args);
    EXPECT_EQ(parsed->PlaysLevel(), c.playsLevel) << testing::PrintToString(c.args);
    EXPECT_EQ(parsed->player, c.player) << testing::PrintToString(c.args);
  }
  auto parsed = HeadlessArguments::Parse({"--level", "7", "--bot", "--speed"}).arguments;
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->level, 7);
  EXPECT_TRUE(parsed->speed);
  // Options left out must stay recognisable as not given, instead of looking like a default that
  // was typed.
  EXPECT_FALSE(parsed->framesGiven);
  EXPECT_FALSE(parsed->levels);
  EXPECT_FALSE(parsed->upgrades);
  parsed = HeadlessArguments::Parse({"--upgrades", "4,1,12", "--bot", "person"}).arguments;
  // Both optionals are checked in one condition, outer first, since the lines below dereference
  // both.
  ASSERT_TRUE(parsed && parsed->upgrades);
  // The three numbers are length, scale and income in that order. They all differ, so two swapped
  // fields would show.
  EXPECT_EQ(parsed->upgrades->length, 4);
  EXPECT_EQ(parsed->upgrades->scale, 1);
  EXPECT_EQ(parsed->upgrades->income, 12);
  // --levels and --level share a beginning but are separate options: 12 goes to the count and 4 to
  // the level, here with the count given first.
  parsed = HeadlessArguments::Parse({"--levels", "12", "--level", "4"}).arguments;
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->levels, 12);
  EXPECT_EQ(parsed->level, 4);
}
