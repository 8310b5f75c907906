#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::Rigidbody;
using Engine::SphereCollider;
using Engine::Vector3;
using PhysicsTest::ContactLog;
using Names = std::vector<std::string>;

class PhysicsTriggerTest : public PhysicsTest::PhysicsFixture {
 protected:
  BoxCollider& Trigger(const std::string& name, Vector3 at, Vector3 size) {
    BoxCollider& box = Shape<BoxCollider>(name, at, true);
    box.SetSize(size);
    return box;
  }
  // A still sphere on a kinematic body: it overlaps what it is placed in and nothing moves it.
  SphereCollider& Probe(const std::string& name, Vector3 at) {
    SphereCollider& sphere = Shape<SphereCollider>(name, at);
    Body(sphere, false).SetIsKinematic(true);
    return sphere;
  }
};

// The enemy's fall: knocked along the platform, it slides to the edge, drops, and passes through
// the fall trigger below, which is entered once. The collider sits on a child of the body's object;
// both objects hear of it, and the trigger hears of the child's collider.
TEST_F(PhysicsTriggerTest, KnockedBodySlidesOffTheEdgeAndEntersTheFallTriggerOnce) {
  BoxCollider& platform = Shape<BoxCollider>("platform", Vector3(0.0f, -0.5f, 0.0f));
  platform.SetSize(Vector3(4.0f, 1.0f, 4.0f));
  BoxCollider& fall = Trigger("fallTrigger", Vector3(0.0f, -3.0f, 0.0f), Vector3(20.0f, 2.0f, 20.0f));
  fall.gameObject().SetTag("FallTrigger");
  ContactLog& fallLog = Log(fall);

  Engine::GameObject& enemy = Object("enemy", Vector3(0.0f, 0.5f, 0.0f));
  Rigidbody& body = enemy.AddComponent<Rigidbody>();
  body.SetDrag(0.5f);
  ContactLog& enemyLog = enemy.AddComponent<ContactLog>();
  Engine::GameObject& hitbox = Object("hitbox", Vector3(0.0f, 0.5f, 0.0f), &enemy.transform());
  SphereCollider& sphere = hitbox.AddComponent<SphereCollider>();
  ContactLog& hitboxLog = hitbox.AddComponent<ContactLog>();
  int fallTriggers = 0;
  float xWhenEntered = 0.0f;
  enemyLog.onTriggerEnter = [&](Collider& other) {
    if (other.CompareTag("FallTrigger")) ++fallTriggers;
    xWhenEntered = enemy.transform().Position().x;
  };
  EXPECT_EQ(sphere.AttachedRigidbody(), &body);

  Steps(5);  // settles on the platform
  EXPECT_NEAR(enemy.transform().Position().y, 0.5f, 1e-4f);
  body.AddForce(Vector3(4.0f, 0.0f, 0.0f), Engine::ForceMode::Impulse);
  float lowestWhileOnTop = 1.0f;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    if (enemy.transform().Position().x < 1.5f) {
      lowestWhileOnTop = std::min(lowestWhileOnTop, enemy.transform().Position().y);
    }
  }
  EXPECT_NEAR(lowestWhileOnTop, 0.5f, 1e-4f) << "slides on the top until the edge";
  EXPECT_LT(enemy.transform().Position().y, -10.0f) << "fell past the trigger";
  EXPECT_EQ(fallTriggers, 1);
  EXPECT_GT(xWhenEntered, 2.0f) << "entered after leaving the platform";
  EXPECT_EQ(fallLog.entered, Names{"hitbox"});
  EXPECT_EQ(hitboxLog.entered, Names{"fallTrigger"});
  EXPECT_EQ(enemyLog.entered, Names{"fallTrigger"});
  EXPECT_EQ(fallLog.exited, Names{"hitbox"});
  EXPECT_EQ(enemyLog.exited, Names{"fallTrigger"});
  EXPECT_EQ(hitboxLog.collisions.size(), 1u) << "landing on the platform";
}

TEST_F(PhysicsTriggerTest, ColliderEnabledInsideATriggerEntersAtTheNextStep) {
  BoxCollider& zone = Trigger("zone", Vector3::Zero(), Vector3(4.0f, 4.0f, 4.0f));
  ContactLog& zoneLog = Log(zone);
  SphereCollider& probe = Probe("probe", Vector3(0.5f, 0.0f, 0.0f));
  probe.SetEnabled(false);
  ContactLog& probeLog = Log(probe);
  Steps(5);
  EXPECT_TRUE(zoneLog.entered.empty());

  probe.SetEnabled(true);
  EXPECT_TRUE(zoneLog.entered.empty()) << "not at once: at the next step";
  Steps(1);
  EXPECT_EQ(zoneLog.entered, Names{"probe"});
  EXPECT_EQ(probeLog.entered, Names{"zone"});
  Steps(10);
  EXPECT_EQ(zoneLog.entered.size(), 1u);
  EXPECT_TRUE(zoneLog.exited.empty());
}

struct RemovalCase {
  std::string name;
  std::function<void(SphereCollider&)> remove;
  std::function<void(SphereCollider&)> restore;  // empty: it does not come back
};

class PhysicsTriggerRemovalTest : public PhysicsTriggerTest,
                                  public ::testing::WithParamInterface<RemovalCase> {};

// The probe lies in two triggers. The first trigger's receiver takes the probe out of play during
// the step's notifications: nothing more is sent for it (not its side of this pair, not the second
// trigger, no exit later); once back it enters both again at the next step.
TEST_P(PhysicsTriggerRemovalTest, ColliderTakenOutDuringAStepRaisesNothingFurther) {
  const RemovalCase c = GetParam();
  BoxCollider& first = Trigger("first", Vector3::Zero(), Vector3(4.0f, 4.0f, 4.0f));
  BoxCollider& second = Trigger("second", Vector3(1.0f, 0.0f, 0.0f), Vector3(4.0f, 4.0f, 4.0f));
  SphereCollider& probe = Probe("probe", Vector3(0.5f, 0.0f, 0.0f));
  ContactLog& firstLog = Log(first);
  ContactLog& secondLog = Log(second);
  // The probe's own record lives here: its object may be destroyed.
  Names probeEntered, probeExited;
  ContactLog& probeLog = Log(probe);
  probeLog.onTriggerEnter = [&](Collider& other) { probeEntered.push_back(other.gameObject().Name()); };
  probeLog.onTriggerExit = [&](Collider& other) { probeExited.push_back(other.gameObject().Name()); };
  bool once = true;
  firstLog.onTriggerEnter = [&](Collider& other) {
    if (once) c.remove(static_cast<SphereCollider&>(other));
    once = false;
  };

  Steps(1);
  EXPECT_EQ(firstLog.entered, Names{"probe"});
  EXPECT_TRUE(secondLog.entered.empty());
  EXPECT_TRUE(probeEntered.empty());
  Steps(5);
  EXPECT_TRUE(firstLog.exited.empty());
  EXPECT_TRUE(secondLog.exited.empty());
  EXPECT_TRUE(probeExited.empty());
  if (!c.restore) return;

  c.restore(probe);
  Steps(1);
  EXPECT_EQ(firstLog.entered, (Names{"probe", "probe"}));
  EXPECT_EQ(secondLog.entered, Names{"probe"});
  EXPECT_EQ(probeEntered, (Names{"first", "second"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsTriggerRemovalTest,
    ::testing::Values(RemovalCase{"DisabledCollider", [](SphereCollider& s) { s.SetEnabled(false); },
                                  [](SphereCollider& s) { s.SetEnabled(true); }},
                      RemovalCase{"DeactivatedObject",
                                  [](SphereCollider& s) { s.gameObject().SetActive(false); },
                                  [](SphereCollider& s) { s.gameObject().SetActive(true); }},
                      RemovalCase{"DestroyedObject",
                                  [](SphereCollider& s) { s.gameObject().scene().Destroy(&s.gameObject()); },
                                  nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTriggerTest, TriggerReportsEnterAndExitAndPushesNothing) {
  BoxCollider& zone = Trigger("zone", Vector3::Zero(), Vector3(2.0f, 2.0f, 2.0f));
  ContactLog& zoneLog = Log(zone);
  SphereCollider& ball = Shape<SphereCollider>("ball", Vector3(-3.0f, 0.0f, 0.0f));
  Rigidbody& body = Body(ball, false);
  body.SetVelocity(Vector3(5.0f, 0.0f, 0.0f));
  Steps(60);  // 6 m along x: through the zone and out
  EXPECT_EQ(zoneLog.entered, Names{"ball"});
  EXPECT_EQ(zoneLog.exited, Names{"ball"});
  EXPECT_TRUE(zoneLog.collisions.empty());
  EXPECT_FLOAT_EQ(body.Velocity().x, 5.0f);
  EXPECT_NEAR(ball.transform().Position().x, 3.0f, 1e-4f);
}

// As in mainstream engines, a trigger event needs a rigidbody on one side.
TEST_F(PhysicsTriggerTest, StaticColliderInAStaticTriggerRaisesNothing) {
  BoxCollider& zone = Trigger("zone", Vector3::Zero(), Vector3(2.0f, 2.0f, 2.0f));
  ContactLog& zoneLog = Log(zone);
  Shape<Engine::CapsuleCollider>("post", Vector3::Zero());
  Steps(3);
  EXPECT_TRUE(zoneLog.entered.empty());
}

TEST_F(PhysicsTriggerTest, ReceiverExceptionIsLoggedAndDeliveryGoesOn) {
  Engine::LogCapture log;
  BoxCollider& zone = Trigger("zone", Vector3::Zero(), Vector3(2.0f, 2.0f, 2.0f));
  ContactLog& thrower = Log(zone);
  ContactLog& after = Log(zone);
  thrower.onTriggerEnter = [](Collider&) { throw std::runtime_error("boom"); };
  SphereCollider& probe = Probe("probe", Vector3::Zero());
  ContactLog& probeLog = Log(probe);
  Steps(1);
  EXPECT_TRUE(log.Contains("OnTriggerEnter"));
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(after.entered, Names{"probe"});
  EXPECT_EQ(probeLog.entered, Names{"zone"});
}

}  // namespace
