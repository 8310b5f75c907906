/*
 * Checks that a LogCapture collects the lines logged while it is active, and that a nested one
 * takes them over until its scope ends and the outer one receives them again.
 */
#include <gtest/gtest.h>

#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"

namespace Engine {
namespace {

TEST(DebugTest, CaptureSeesEveryLineWithItsTypeAndRestoresThePreviousSink) {
  LogCapture outer;
  {
    LogCapture inner;
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    ASSERT_EQ(inner.Lines().size(), 3u);
    EXPECT_EQ(inner.Texts(LogType::Warning), std::vector<std::string>{"two"});
    EXPECT_EQ(inner.Count(LogType::Error), 1u);
    EXPECT_TRUE(inner.Contains("hre"));
  }
  Debug::Log("after");
  // Exactly one line: the three logged inside the block went to inner alone.
  ASSERT_EQ(outer.Lines().size(), 1u);
  EXPECT_EQ(outer.Lines()[0].text, "after");
}

}  // namespace
}  // namespace Engine
