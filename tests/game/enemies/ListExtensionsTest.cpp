/*
 * Checks the list helpers for shuffling, identity search and random picks. Shuffle draws from the
 * engine's shared generator, so the tests seed it or save and restore its state to make the draws
 * comparable. The picks return a pointer into the list, or null when there is nothing to draw
 * from.
 */
#include "game/enemies/ListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "engine/math/Random.h"

namespace Game::Scripts::Helpers::Extensions {
namespace {

TEST(ListExtensionsTest, ShuffleKeepsTheElementsAndDrawsFromTheSharedGenerator) {
  std::vector<int> list(32);
  std::iota(list.begin(), list.end(), 0);
  Engine::Random::InitState(5);
  ListExtensions::Shuffle(list);
  std::vector<int> again(32);
  std::iota(again.begin(), again.end(), 0);
  Engine::Random::InitState(5);
  ListExtensions::Shuffle(again);
  EXPECT_EQ(list, again);  // a seed replays the order
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(32);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);
  // The fixed seed makes this repeatable; an arbitrary one could, very rarely, leave the list in
  // order.
  EXPECT_NE(list, expected);

  // Lists of 0 and 1 element are left alone and draw nothing.
  std::vector<int> empty, one{7};
  const auto state = Engine::Random::GetState();
  ListExtensions::Shuffle(empty);
  ListExtensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  const float next = Engine::Random::Value();
  // Rewinds to before the two shuffles. Had either drawn a number, the value taken after them
  // would be a later one in the sequence and would differ from this first one.
  Engine::Random::SetState(state);
  EXPECT_EQ(Engine::Random::Value(), next);
}

TEST(ListExtensionsTest, IndexOfFindsTheVeryObjectNotAnEqualOne) {
  std::string a = "same", b = "same";
  std::vector<std::string*> pointers{&a, &b};
  EXPECT_EQ(ListExtensions::IndexOf(pointers, &b), 1);
  std::vector<std::string> values{"same", "same"};
  EXPECT_EQ(ListExtensions::IndexOf(values, &values[1]), 1);
  // The text equals both elements, but the address belongs to neither, so the search fails.
  EXPECT_EQ(ListExtensions::IndexOf(values, &a), -1);
}

TEST(ListExtensionsTest, GetRandomElementSkipsAnEmptyListAndHonoursThePredicate) {
  std::vector<int> empty;
  EXPECT_EQ(ListExtensions::GetRandomElement(empty), nullptr);
  EXPECT_EQ(ListExtensions::GetRandomElement(empty, [](const int&) { return true; }), nullptr);

  std::vector<int> list{1, 2, 3, 4, 5, 6};
  // Half the elements are odd, so 50 rounds make it practically certain that the predicate has to
  // reject some draws.
  for (int i = 0; i < 50; ++i) {
    const int* even = ListExtensions::GetRandomElement(list, [](const int& v) { return v % 2 == 0; });
    ASSERT_NE(even, nullptr);
    EXPECT_EQ(*even % 2, 0);
    const int* any = ListExtensions::GetRandomElement(list);
    ASSERT_NE(any, nullptr);
    EXPECT_GE(*any, 1);
    EXPECT_LE(*any, 6);
  }
  // No element satisfies it: after 100 misses, one more draw, unchecked.
  EXPECT_NE(ListExtensions::GetRandomElement(list, [](const int&) { return false; }), nullptr);
}

TEST(ListExtensionsTest, TheRangeFormDrawsFromStartToEndExcluded) {
  std::array<int, 6> list{10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 100; ++i) {
    // Indices 2 and 3 are eligible, giving 12 or 13; 14 at index 4 is excluded.
    const int* v = ListExtensions::GetRandomElement(list, 2, 4);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(*v == 12 || *v == 13) << *v;
  }
  // Null answers an empty range, an end beyond the 6 elements and a negative start: a bad range is
  // refused, not clamped to the part that would fit.
  EXPECT_EQ(ListExtensions::GetRandomElement(list, 3, 3), nullptr);
  EXPECT_EQ(ListExtensions::GetRandomElement(list, 4, 9), nullptr);
  EXPECT_EQ(ListExtensions::GetRandomElement(list, -1, 2), nullptr);
}

}  // namespace
}  // namespace Game::Scripts::Helpers::Extensions
