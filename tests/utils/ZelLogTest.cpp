/*
 * Tests a logger with levels: the layout of its lines, the severity they get in the engine's log,
 * and the two filters a line must pass, a process-wide switch and the minimum level of the logger.
 * The fixture turns the switch on for each test and captures what is written. Call picks the
 * logging method from an Op value, so the tests can run through tables of operations.
 */
#include "utils/ZelLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"

namespace {

using Engine::LogCapture;
using Engine::LogType;
using ZelkoLog::DebugLevels;
using ZelkoLog::ZelLog;

class ZelLogTest : public ::testing::Test {
 protected:
  void SetUp() override { ZelLog::IsDebugModeOn = true; }
  // The switch is static and outlives the test; left on, it would make the test of its default
  // depend on the order of the tests.
  void TearDown() override { ZelLog::IsDebugModeOn = false; }
  LogCapture capture;
};

enum class Op { Debug, Info, Warning, Error };

void Call(const ZelLog& log, Op op, const std::string& message, const std::string& prefix = "") {
  switch (op) {
    case Op::Debug:
      log.Debug(message, prefix);
      break;
    case Op::Info:
      log.Info(message, prefix);
      break;
    case Op::Warning:
      log.Warning(message, prefix);
      break;
    case Op::Error:
      log.Error(message, prefix);
      break;
  }
}

// Without the fixture, whose SetUp would turn the switch on first.
TEST(ZelLogDefaults, MasterSwitchStartsOff) {
  EXPECT_FALSE(ZelLog::IsDebugModeOn);
}

TEST_F(ZelLogTest, LineFormat) {
  struct Case {
    std::string component, prefix, message, line;
  };
  // The space belongs to the component part: "[A] " followed by ": " gives "[A] : ", while an
  // empty component leaves no space in front. The prefix adds only its brackets, so "[Close]"
  // meets the colon directly.
  const std::vector<Case> cases = {
      {"CoroutineController", "", "Key lost", "[CoroutineController] : Key lost"},
      {"PopupManager", "Close", "Closing", "[PopupManager] [Close]: Closing"},
      {"", "", "Done", ": Done"},
      {"", "Open", "Done", "[Open]: Done"},
      {"A", "", "", "[A] : "},
  };
  for (const Case& c : cases) {
    capture.Clear();
    ZelLog log(c.component, DebugLevels::None);
    log.Info(c.message, c.prefix);
    ASSERT_EQ(capture.Lines().size(), 1u) << c.line;
    EXPECT_EQ(capture.Lines()[0].type, LogType::Log);
    EXPECT_EQ(capture.Lines()[0].text, c.line);
  }
}

TEST_F(ZelLogTest, EachOperationUsesItsSeverityAndDebugMark) {
  struct Case {
    Op op;
    LogType type;
    std::string text;
  };
  // Debug lines share the Warning severity with real warnings, and only the mark in front tells
  // them apart.
  const std::vector<Case> cases = {
      {Op::Debug, LogType::Warning, "[DEBUG] [Comp] [Op]: msg"},
      {Op::Info, LogType::Log, "[Comp] [Op]: msg"},
      {Op::Warning, LogType::Warning, "[Comp] [Op]: msg"},
      {Op::Error, LogType::Error, "[Comp] [Op]: msg"},
  };
  ZelLog log("Comp", DebugLevels::None);
  for (const Case& c : cases) {
    capture.Clear();
    Call(log, c.op, "msg", "Op");
    ASSERT_EQ(capture.Lines().size(), 1u) << c.text;
    EXPECT_EQ(capture.Lines()[0].type, c.type);
    EXPECT_EQ(capture.Lines()[0].text, c.text);
  }
}

// Every operation against every minimum level: written exactly when the minimum is at or below the line's
// level.
TEST_F(ZelLogTest, LevelFilter) {
  // The numbers are the levels of the lines. A minimum of 10, for example, drops Debug at 5 and
  // lets Info at 10 and everything higher through.
  const std::vector<std::pair<Op, int>> ops = {
      {Op::Debug, 5}, {Op::Info, 10}, {Op::Warning, 20}, {Op::Error, 40}};
  const std::vector<DebugLevels> minimums = {DebugLevels::None,    DebugLevels::Debug,     DebugLevels::Info,
                                             DebugLevels::Warning, DebugLevels::Exception, DebugLevels::Error,
                                             DebugLevels::Special};
  for (DebugLevels minimum : minimums) {
    ZelLog log("Filter", minimum);
    for (const auto& [op, level] : ops) {
      capture.Clear();
      Call(log, op, "x");
      const bool expected = static_cast<int>(minimum) <= level;
      EXPECT_EQ(capture.Lines().size(), expected ? 1u : 0u)
          << "minimum " << static_cast<int>(minimum) << ", line level " << level;
    }
  }
}

TEST_F(ZelLogTest, MasterSwitchSilencesEveryLevel) {
  // With the lowest minimum no line is held back by its level, so the silence below can come only
  // from the switch.
  ZelLog log("Comp", DebugLevels::None);
  ZelLog::IsDebugModeOn = false;
  for (Op op : {Op::Debug, Op::Info, Op::Warning, Op::Error}) Call(log, op, "x", "p");
  EXPECT_TRUE(capture.Lines().empty());

  // The same logger writes again, so the switch is read at each call and not kept from
  // construction.
  ZelLog::IsDebugModeOn = true;
  for (Op op : {Op::Debug, Op::Info, Op::Warning, Op::Error}) Call(log, op, "x", "p");
  EXPECT_EQ(capture.Lines().size(), 4u);
}

TEST_F(ZelLogTest, ComponentNameProperty) {
  ZelLog log("Start", DebugLevels::Info);
  // The getter returns the name as it stands in a line, with brackets and a trailing space, while
  // the setter takes the bare name. An empty name gives an empty text, not empty brackets.
  EXPECT_EQ(log.ComponentName(), "[Start] ");
  log.SetComponentName("Renamed");
  EXPECT_EQ(log.ComponentName(), "[Renamed] ");
  log.Warning("w");
  log.SetComponentName("");
  EXPECT_EQ(log.ComponentName(), "");
  log.Warning("w");
  EXPECT_EQ(capture.Texts(LogType::Warning), (std::vector<std::string>{"[Renamed] : w", ": w"}));
}

TEST_F(ZelLogTest, LevelFieldCanBeChangedAfterConstruction) {
  // This minimum lies above the level of errors, so even they are dropped until the field is
  // lowered.
  ZelLog log("Comp", DebugLevels::Special);
  log.Error("dropped");
  log.DebugLevel = DebugLevels::Error;
  log.Error("kept");
  EXPECT_EQ(capture.Texts(LogType::Error), std::vector<std::string>{"[Comp] : kept"});
}

}  // namespace
