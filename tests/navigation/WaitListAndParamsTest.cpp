/*
 * Tests a list worked from both ends and the parameter objects that describe a popup, comparing
 * public results after short call sequences. Items turns a list into a vector so that contents and
 * order are checked in one comparison. The parameter tests cover equality, defaults and building
 * an AsyncPopupParams from a PopupParams; no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/AsyncPopupParams.h"
#include "navigation/PopupParams.h"
#include "navigation/StackQueue.h"

namespace {

using ZelkoNavigation::AsyncPopupParams;
using ZelkoNavigation::NavigationType;
using ZelkoNavigation::PopupParams;
using ZelkoNavigation::StackQueue;

// The copy runs from begin to end, so the stack end comes first: after the Enqueue and Push below
// it reads 0, 1, 2, 3.
std::vector<int> Items(const StackQueue<int>& list) {
  return std::vector<int>(list.begin(), list.end());
}

TEST(StackQueueTest, PushAndEnqueueAtTheTwoEnds) {
  StackQueue<int> list(std::vector<int>{1, 2});
  list.Enqueue(3);
  list.Push(0);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(list.PeekStack(), 0);
  EXPECT_EQ(list.PeekQueue(), 3);
  EXPECT_TRUE(list.CheckIfExists(2));
  EXPECT_FALSE(list.CheckIfExists(7));
  EXPECT_EQ(list.Pop(), 0);
  EXPECT_EQ(list.Dequeue(), 3);
  EXPECT_EQ(list.Count(), 2);
  list.Clear();
  EXPECT_EQ(list.Pop(), 0);  // empty reads give the empty value
  EXPECT_EQ(list.Dequeue(), 0);

  StackQueue<std::shared_ptr<int>> pointers;
  EXPECT_EQ(pointers.PeekStack(), nullptr);
  EXPECT_EQ(pointers.Pop(), nullptr);
}

class DerivedParams : public PopupParams {
 public:
  using PopupParams::PopupParams;
};

TEST(PopupParamsTest, EqualityByContentType) {
  PopupParams a("A", NavigationType::Queue);
  PopupParams sameType("A", NavigationType::Stack, true);
  PopupParams other("B");
  DerivedParams derived("A");
  const ZelkoNavigation::ContentParams* asObject = &derived;
  // A bare nullptr names no pointer type, so the cast selects the overload for PopupParams.
  EXPECT_FALSE(a.Equals(static_cast<const PopupParams*>(nullptr)));
  EXPECT_TRUE(a.Equals(&a));
  // Navigation type and force flag differ, yet the two are equal because both have content type
  // "A"; equal objects must then have equal hash codes as well.
  EXPECT_TRUE(a.Equals(&sameType));
  EXPECT_FALSE(a.Equals(&other));
  EXPECT_TRUE(a.Equals(static_cast<const PopupParams*>(&derived)));
  EXPECT_FALSE(a.Equals(asObject));  // as objects, different classes never compare equal
  EXPECT_EQ(a.HashCode(), sameType.HashCode());
}

TEST(PopupParamsTest, Defaults) {
  PopupParams plain("A");
  EXPECT_EQ(plain.NavigationType(), NavigationType::Queue);
  EXPECT_FALSE(plain.ForceShow);
  EXPECT_EQ(plain.SortingOrder(), 0);

  AsyncPopupParams async("A", 3, false, "", NavigationType::Stack, true);
  EXPECT_EQ(async.LoadingOverlayContentType, "LoadingOverlay");  // empty keeps the default
  EXPECT_EQ(async.WaitTimeInSeconds, 3);
  EXPECT_FALSE(async.ShowLoadingOverlay);

  PopupParams source("S", NavigationType::Stack, true);
  source.SetCloseCallback([](bool) {});
  AsyncPopupParams wrapped(source);
  EXPECT_EQ(wrapped.ContentType(), "S");
  EXPECT_EQ(wrapped.NavigationType(), NavigationType::Stack);
  EXPECT_TRUE(wrapped.ForceShow);
  EXPECT_EQ(wrapped.WaitTimeInSeconds, -1);
  EXPECT_TRUE(wrapped.ShowLoadingOverlay);
  EXPECT_FALSE(wrapped.CloseCallback());  // callbacks are not taken over
}

}  // namespace
