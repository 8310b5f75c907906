/*
 * Checks the helper that validates parsed JSON: reading whole integers, reporting problems under a
 * location prefix, and quoting values briefly. Warnings leave its state good, while one error
 * turns Ok false.
 */
#include "engine/json/JsonProblems.h"

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"

namespace Engine {
namespace {

using nlohmann::json;

TEST(JsonProblems, WholeIntTakesWholeNumbersWithinIntOnly) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // The lowest int is written as a subtraction because 2147483648 alone does not fit an int. The
  // largest unsigned 64-bit value is included because a careless cast to signed would turn it into
  // -1 and accept it.
  const Case cases[] = {
      {"5", 5},
      {"5.0", 5},
      {"-0.0", 0},
      {"-2147483648", -2147483647 - 1},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"2147483648.0", std::nullopt},
      {"5.5", std::nullopt},
      {"1e10", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[5]", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonProblems::WholeInt(json::parse(c.text)), c.expected) << c.text;
}

TEST(JsonProblems, MessagesSayWhereAndAnErrorRejects) {
  LogCapture log;
  JsonProblems problems("levels.json: level 3");
  // "_note" is not in the known list either, but its leading underscore spares it the warning.
  problems.WarnUnknownKeys(json::parse(R"({"Name": 1, "_note": "kept", "Colour": 2})"), {"Name"});
  EXPECT_TRUE(problems.Ok()) << "an unknown member only warns";
  ASSERT_EQ(log.Texts(LogType::Warning).size(), 1u);
  EXPECT_EQ(log.Texts(LogType::Warning)[0], "levels.json: level 3: unknown member \"Colour\" is ignored");

  problems.Error("Waves is missing");
  EXPECT_FALSE(problems.Ok());
  EXPECT_TRUE(log.Contains("levels.json: level 3: Waves is missing"));
}

TEST(JsonProblems, DescribeShortensLongValues) {
  EXPECT_EQ(JsonProblems::Describe(json("ok")), "\"ok\"");
  const std::string described = JsonProblems::Describe(json(std::string(100, 'x')));
  // With its quotes the value has 102 characters; 37 are kept and three dots make 40.
  EXPECT_EQ(described.size(), 40u);
  EXPECT_EQ(described.substr(37), "...");
}

}  // namespace
}  // namespace Engine
