/*
 * Checks how an event name and an optional parameter dictionary are joined into one
 * colon-separated string. A table of cases covers an absent dictionary and ones with two, four and
 * six members, each compared with the exact text. The second test covers a dictionary that is
 * present but empty, which gives the same bare name as an absent one and also logs a hint.
 */
#include "analytics/ZelGameAnalyticsConnector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/log/LogCapture.h"
#include "utils/ZelLog.h"

namespace ZelkoAnalytics {
namespace {

using ZelkoUtils::JsonObject;
using ZelkoUtils::JsonValue;

// Members are set in the order listed, and the expected strings depend on that order.
JsonObject Parameters(std::initializer_list<std::pair<const char*, JsonValue>> members) {
  JsonObject object;
  for (const auto& [name, value] : members) object.Set(name, value);
  return object;
}

TEST(ZelGameAnalyticsConnectorTest, TheEventIdTakesTheNameAndAtMostFourParametersInTheirOrder) {
  struct Case {
    const char* name;
    std::optional<JsonObject> parameters;
    const char* expected;
  };
  const Case cases[] = {
      {"absent", std::nullopt, "FirstOpen"},
      {"two",
       Parameters({{"TestKey1", JsonValue(std::string("TestValue1"))}, {"TestKey2", JsonValue(int64_t{33})}}),
       "Test Event 1:TestKey1_TestValue1:TestKey2_33"},
      {"six, cut after four",
       Parameters({{"AbTestId", JsonValue(int64_t{3})},
                   {"AbTestGroup", JsonValue(int64_t{1})},
                   {"Result", JsonValue(std::string("Allow"))},
                   {"AtStart", JsonValue(std::string("True"))},
                   {"IsInitial", JsonValue(std::string("False"))},
                   {"Count", JsonValue(int64_t{2})}}),
       "ATTCustomOverlay:AbTestId_3:AbTestGroup_1:Result_Allow:AtStart_True"},
      {"exactly four",
       Parameters({{"a", JsonValue(true)},
                   {"b", JsonValue(1.5)},
                   {"c", JsonValue()},
                   {"d", JsonValue(int64_t{-4})}}),
       "E:a_True:b_1.5:c_:d_-4"},
  };
  // Runs parallel to cases: names[i] is the event name for cases[i], so a new case needs a name at
  // the same index. The name inside Case only labels a failure.
  const char* names[] = {"FirstOpen", "Test Event 1", "ATTCustomOverlay", "E"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // In the last case true becomes "a_True", and the null value leaves nothing after its
    // underscore, giving "c_".
    EXPECT_EQ(ZelGameAnalyticsConnector::MapDictionaryToHierarchyString(names[i], cases[i].parameters),
              cases[i].expected)
        << cases[i].name;
  }
}

TEST(ZelGameAnalyticsConnectorTest, AnEmptyDictionaryLogsTheHintAndGivesTheBareName) {
  Engine::LogCapture log;
  // The flag is static and outlives the test, so it is switched back off below.
  ZelkoLog::ZelLog::IsDebugModeOn = true;
  EXPECT_EQ(ZelGameAnalyticsConnector::MapDictionaryToHierarchyString("Level", JsonObject()), "Level");
  ZelkoLog::ZelLog::IsDebugModeOn = false;
  EXPECT_TRUE(
      log.Contains("You have tried to send an event with empty parameters dictionary in Level event. You "
                   "either forgot to add keys in that dictionary, or unnecessarily added that parameter "
                   "variable."));
}

}  // namespace
}  // namespace ZelkoAnalytics
