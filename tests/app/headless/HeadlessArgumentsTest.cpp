#include "app/headless/HeadlessArguments.h"

#include <gtest/gtest.h>

using App::HeadlessArguments;

TEST(HeadlessArgumentsTest, ParsesOptionsAndRejectsBadInputWithAClearError) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string errorFragment;
  };
  const Case cases[] = {
      {{}, true, ""},
      {{"--frames", "120", "--dt", "0.02", "--seed", "42"}, true, ""},
      {{"--help"}, true, ""},
      {{"--frames"}, false, "--frames"},
      {{"--frames", "-1"}, false, "--frames"},
      {{"--frames", "12x"}, false, "--frames"},
      {{"--dt", "0"}, false, "--dt"},
      {{"--dt", "nan"}, false, "--dt"},
      {{"--seed", "99999999999"}, false, "--seed"},
      {{"--level"}, false, "unknown option '--level'"},
  };
  for (const Case& c : cases) {
    auto result = HeadlessArguments::Parse(c.args);
    EXPECT_EQ(result.arguments.has_value(), c.ok) << testing::PrintToString(c.args);
    if (!c.ok) {
      EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
    }
  }
  auto parsed = HeadlessArguments::Parse({"--frames", "120", "--dt", "0.02", "--seed", "42"}).arguments;
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->frames, 120);
  EXPECT_DOUBLE_EQ(parsed->frameSeconds, 0.02);
  EXPECT_EQ(parsed->seed, 42u);
}
