/*
 * Tests a singleton base class for scene behaviours, whose Instance() searches the scene when it
 * has no live instance. The cases are a scene without one, a read that comes before the
 * singleton's own wake-up, a second copy, and an instance that was destroyed. `awakenings` counts
 * the OnAwake calls, which must stay at one whichever way the instance was found.
 */
#include "utils/SingletonBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/log/LogCapture.h"

namespace SingletonTest {

class Controller : public ZelkoUtils::SingletonBehaviour<Controller> {
 public:
  int awakenings = 0;

 protected:
  void OnAwake() override { ++awakenings; }
};

// Reads the singleton from its own creation callback, before the singleton's own one may have run.
class EarlyReader : public Engine::Behaviour {
 public:
  Controller* seen = nullptr;

 protected:
  void Awake() override { seen = Controller::Instance(); }
};

}  // namespace SingletonTest

using SingletonTest::Controller;
using SingletonTest::EarlyReader;

class SingletonBehaviourTest : public ::testing::Test {
 protected:
  // Instance() takes no context, so the fixture's own has to be the current one before a test
  // reads it.
  SingletonBehaviourTest() { context.MakeCurrent(); }
  // RunFrame is given the total time, not the step, so `now` adds up: 0.02, 0.04 and so on.
  void Frame() { context.RunFrame(now += 0.02); }
  Engine::Context context;
  double now = 0.0;
};

TEST_F(SingletonBehaviourTest, MissingInstanceLogsOnEveryReadAndReadsNull) {
  Engine::LogCapture log;
  EXPECT_EQ(Controller::Instance(), nullptr);
  EXPECT_EQ(Controller::Instance(), nullptr);
  auto errors = log.Texts(Engine::LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  // The type's name is written with a dot in place of the C++ "::".
  EXPECT_EQ(errors[0], "An instance of SingletonTest.Controller is needed in the scene, but there is none.");
}

TEST_F(SingletonBehaviourTest, EarlyReadFindsTheSceneObjectAndWakesItOnce) {
  EarlyReader* reader = nullptr;
  Controller* controller = nullptr;
  {
    // As in a loading scene: the reader wakes up before the controller.
    Engine::Scene::ConstructionScope scope(context.scene());
    reader = &context.scene().CreateGameObject("reader").AddComponent<EarlyReader>();
    controller = &context.scene().CreateGameObject("controller").AddComponent<Controller>();
  }
  EXPECT_EQ(reader->seen, controller);
  // The early read already woke the controller; its regular turn must not call OnAwake again.
  EXPECT_EQ(controller->awakenings, 1);
  EXPECT_EQ(Controller::Instance(), controller);
  EXPECT_EQ(controller->awakenings, 1);
}

TEST_F(SingletonBehaviourTest, SecondCopyIsDestroyedWithoutWaking) {
  auto& first = context.scene().CreateGameObject("first").AddComponent<Controller>();
  auto& second = context.scene().CreateGameObject("second").AddComponent<Controller>();
  // After the frame `second` refers to a destroyed object, so only this reference, which turns
  // false on destruction, may be asked.
  Engine::Ref<Controller> secondRef(second);
  Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(first.awakenings, 1);
  EXPECT_EQ(Controller::Instance(), &first);
}

TEST_F(SingletonBehaviourTest, DestroyedInstanceIsSearchedForAgain) {
  auto& first = context.scene().CreateGameObject("first").AddComponent<Controller>();
  Engine::Destroy(first.gameObject());
  // Lets the destruction take effect before the instance is read.
  Frame();
  Engine::LogCapture log;
  EXPECT_EQ(Controller::Instance(), nullptr);
  EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
  auto& next = context.scene().CreateGameObject("next").AddComponent<Controller>();
  // The failed search above must not be remembered.
  EXPECT_EQ(Controller::Instance(), &next);
  EXPECT_EQ(next.awakenings, 1);
}
