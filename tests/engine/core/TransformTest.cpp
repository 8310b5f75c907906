/*
 * Builds small hierarchies in a test scene and checks how transforms combine, change parents and
 * refuse bad input. Setters act on world or local values, and reads of world values must reflect
 * the whole chain of parents at that moment. Refused changes leave the old state in place and log
 * an error, which LogCapture counts.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/LogCapture.h"
#include "tests/engine/core/CoreTestSupport.h"

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

namespace {
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
}  // namespace

class TransformTest : public ::testing::Test {
 protected:
  // The scene owns the object, so the returned reference holds only while the object lives there.
  // Without a parent the transform is a root.
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return world.scene().CreateGameObject(name, parent).transform();
  }
  EngineTest::SteppedContext world;
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
  Transform& parent = Make("parent");
  parent.SetPosition(Vector3(1, 0, 0));
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale(Vector3(2, 2, 2));
  Transform& child = Make("child", &parent);
  // Scale applies first, then rotation, then position: (0,0,1) doubles to (0,0,2), turns to
  // (2,0,0) and moves by the parent's (1,0,0) to (3,0,0). After the parent moves to (0,5,0), the
  // same offset gives (2,5,0).
  child.SetLocalPosition(Vector3(0, 0, 1));
  // Yaw 90° turns local +Z into world +X (left-handed, Y up).
  ExpectNear(child.Position(), Vector3(3, 0, 0));
  ExpectNear(child.Forward(), Vector3(1, 0, 0));
  ExpectNear(child.LossyScale(), Vector3(2, 2, 2));
  ExpectNear(parent.InverseTransformPoint(child.Position()), Vector3(0, 0, 1));
  parent.SetPosition(Vector3(0, 5, 0));
  ExpectNear(child.Position(), Vector3(2, 5, 0));
}

// World rotations are kept between changes: each read after a change anywhere above must match the
// product of the local rotations along the chain as it now is.
TEST_F(TransformTest, WorldRotationFollowsEveryChangeAbove) {
  Transform& top = Make("top");
  Transform& middle = Make("middle", &top);
  Transform& leaf = Make("leaf", &middle);
  Transform& elsewhere = Make("elsewhere");
  top.SetLocalRotation(Quaternion::Euler(0, 30, 0));
  middle.SetLocalRotation(Quaternion::Euler(20, 0, 0));
  leaf.SetLocalRotation(Quaternion::Euler(0, 0, 10));
  elsewhere.SetLocalRotation(Quaternion::Euler(0, -45, 0));
  // Two axes are compared because the forward vector alone would not show a wrong roll about
  // itself, and the leaf's own rotation is just such a roll.
  auto expectForward = [&](Quaternion expected) {
    ExpectNear(leaf.Forward(), expected * Vector3(0, 0, 1));
    ExpectNear(leaf.Rotation() * Vector3(0, 1, 0), expected * Vector3(0, 1, 0));
  };
  expectForward(top.LocalRotation() * middle.LocalRotation() * leaf.LocalRotation());
  top.SetLocalRotation(Quaternion::Euler(0, 120, 0));  // two levels up, after a read
  expectForward(top.LocalRotation() * middle.LocalRotation() * leaf.LocalRotation());
  // Passing false keeps the local rotation, so only the first factor of the product changes. The
  // leaf is not touched itself and must still notice that its grandparent is another one.
  middle.SetParent(&elsewhere, false);
  expectForward(elsewhere.LocalRotation() * middle.LocalRotation() * leaf.LocalRotation());
  middle.SetParent(nullptr, false);
  expectForward(middle.LocalRotation() * leaf.LocalRotation());
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Transform& parent = Make("parent");
  parent.SetPosition(Vector3(10, 0, 0));
  parent.SetRotation(Quaternion::Euler(0, 0, 45));
  Transform& a = Make("a");
  a.SetPosition(Vector3(1, 2, 3));
  // With true the local values are recomputed to hold the world position; with false, as for b
  // below, the local values stay and the world pose follows the parent. The parent is both moved
  // and turned so that the two differ.
  a.SetParent(&parent, true);
  ExpectNear(a.Position(), Vector3(1, 2, 3));
  Transform& b = Make("b");
  b.SetLocalPosition(Vector3(1, 0, 0));
  b.SetParent(&parent, false);
  ExpectNear(b.LocalPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(parent.ChildCount(), 2u);
  // b was attached second, after a, and moves ahead of it to index 0.
  b.SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &b);
}

TEST_F(TransformTest, ParentCyclesAreRefused) {
  Engine::LogCapture log;
  Transform& root = Make("root");
  Transform& child = Make("child", &root);
  // Accepting this would make each of the two the other's ancestor, and a walk up the parents
  // would never end.
  root.SetParent(&child);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST_F(TransformTest, NonFiniteValuesNeverEnterTheHierarchy) {
  Engine::LogCapture log;
  Transform& t = Make("t");
  t.SetPosition(Vector3(1, 2, 3));
  const float nan = std::nanf("");
  t.SetPosition(Vector3(nan, 0, 0));
  t.SetLocalScale(Vector3(INFINITY, 1, 1));
  t.SetRotation(Quaternion(nan, 0, 0, 1));
  ExpectNear(t.Position(), Vector3(1, 2, 3));
  EXPECT_TRUE(t.LocalScale() == Vector3::One());
  // One error for each of the three setters; a single bad component rejects the whole value.
  EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
}

TEST_F(TransformTest, LookAtPointsForwardAndIgnoresItsOwnPosition) {
  Transform& t = Make("t");
  t.SetPosition(Vector3(0, 0, 0));
  t.LookAt(Vector3(0, 0, -5));
  ExpectNear(t.Forward(), Vector3(0, 0, -1));
  Quaternion before = t.Rotation();
  // A target at its own position gives no direction to face, so the rotation stays as it was.
  t.LookAt(Vector3(0, 0, 0));
  EXPECT_TRUE(t.Rotation() == before);
  t.LookAt(Vector3(0, 10, 0));  // straight up, along the up hint: still a valid rotation
  ExpectNear(t.Forward(), Vector3(0, 1, 0));
  EXPECT_TRUE(t.Rotation().IsFinite());
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  Transform& off = Make("off");
  off.gameObject().SetActive(false);
  Transform& t = Make("t");
  t.SetParent(&off);
  EXPECT_FALSE(t.gameObject().ActiveInHierarchy());
  t.SetParent(nullptr);
  // The object's own active flag was not changed by the inactive parent, so leaving that parent is
  // enough to make it active again.
  EXPECT_TRUE(t.gameObject().ActiveInHierarchy());
}
