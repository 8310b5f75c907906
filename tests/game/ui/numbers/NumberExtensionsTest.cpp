/*
 * Checks that Clamp takes its two limits in either order, and that equal limits leave just one
 * possible result.
 */
#include "game/ui/numbers/NumberExtensions.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberExtensionsTest, ClampAcceptsEdgesInEitherOrder) {
  EXPECT_EQ(NumberExtensions::Clamp(5, 10, 0), 5);
  EXPECT_EQ(NumberExtensions::Clamp(15, 10, 0), 10);
  EXPECT_EQ(NumberExtensions::Clamp(-1, 10, 0), 0);
  EXPECT_EQ(NumberExtensions::Clamp(-1, 0, 10), 0);
  EXPECT_EQ(NumberExtensions::Clamp(3, 2, 2), 2);
}

}  // namespace
