/*
 * Tests the life of objects and behaviours: when Awake, OnEnable, Start, the updates, OnDisable
 * and OnDestroy arrive, and what activity, enabling, destruction, exceptions and scene loads do to
 * them. Recorders write each notification to a journal, the fixture's world is stepped by hand,
 * and the journal is compared with the expected sequence. Destruction is requested first and
 * carried out at the end of a frame, so tests step the world before they expect an object to be
 * gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/log/LogCapture.h"
#include "tests/engine/core/CoreTestSupport.h"

using Engine::GameObject;
using Engine::Ref;
using EngineTest::Recorder;
using EngineTest::SteppedContext;
using Journal = std::vector<std::string>;

// Gives each test a fresh world and journal. Members are destroyed in reverse order of
// declaration, so the journal has to stay declared before the world.
class LifecycleTest : public ::testing::Test {
 protected:
  // With an active parent or none, the recorder has already written Awake and OnEnable when this
  // returns. Tests that do not care about those clear the journal afterwards.
  Recorder& Make(const std::string& name, Engine::Transform* parent = nullptr) {
    GameObject& go = world.scene().CreateGameObject(name, parent);
    return go.AddComponent<Recorder>(&journal);
  }
  Journal journal;  // outlives the world: objects write to it while the world is torn down
  SteppedContext world;
};

TEST_F(LifecycleTest, CreationAwakesAtOnceAndStartsBeforeTheFirstUpdate) {
  Make("a");
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  world.Step();
  world.Step();
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnItsFirstActivationOnly) {
  GameObject& go = world.scene().CreateGameObject("a");
  // Deactivated before the recorder is added, so that adding it triggers nothing.
  go.SetActive(false);
  go.AddComponent<Recorder>(&journal);
  world.Step();
  EXPECT_TRUE(journal.empty());
  go.SetActive(true);
  go.SetActive(false);
  go.SetActive(true);
  // Awake comes once, with the first activation; the second one brings OnEnable alone.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingItselfInAwakeGetsOnDisableButNoOnEnable) {
  GameObject& go = world.scene().CreateGameObject("a");
  Recorder& r = go.AddComponent<Recorder>(&journal);
  journal.clear();
  // A second object built inside a construction scope, so Awake runs when the tree is whole.
  {
    // While the scope is open Awake is held back, which gives the test time to set onAwake. It
    // runs when the scope closes.
    Engine::Scene::ConstructionScope scope(world.scene());
    GameObject& b = world.scene().CreateGameObject("b");
    Recorder& rb = b.AddComponent<Recorder>(&journal);
    rb.onAwake = [](Recorder& self) { self.gameObject().SetActive(false); };
    EXPECT_TRUE(journal.empty());
  }
  world.Step();
  // b was switched off inside its own Awake, so it gets OnDisable without an OnEnable before it,
  // and neither Start nor Update. The lines of a come from its first step.
  EXPECT_EQ(journal, (Journal{"b.Awake", "b.OnDisable", "a.Start", "a.Update"}));
  (void)r;
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActivity) {
  Recorder& parent = Make("p");
  Recorder& child = Make("c", &parent.transform());
  journal.clear();
  parent.gameObject().SetActive(false);
  // The child's own flag is untouched; it is inactive only because its parent is.
  EXPECT_FALSE(child.gameObject().ActiveInHierarchy());
  EXPECT_TRUE(child.gameObject().ActiveSelf());
  // The child is already inactive through its parent, so this writes nothing. It does keep the
  // child off when the parent returns, which is why no c.OnEnable follows.
  child.gameObject().SetActive(false);
  parent.gameObject().SetActive(true);
  EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStillAwakesButGetsNoStartOrUpdate) {
  GameObject& go = world.scene().CreateGameObject("a");
  go.SetActive(false);
  Recorder& r = go.AddComponent<Recorder>(&journal);
  // Disabled before the object is ever active. Awake depends on the object's activity alone, while
  // the other notifications also need the behaviour to be enabled.
  r.SetEnabled(false);
  go.SetActive(true);
  world.Step();
  EXPECT_EQ(journal, (Journal{"a.Awake"}));
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

// What an earlier behaviour's Update does to a later one counts in that same frame: the later one is
// updated only if it is still enabled on an active object that is not being destroyed.
TEST_F(LifecycleTest, ChangesMadeInAnUpdateDecideTheLaterUpdatesOfTheSameFrame) {
  // Each row is a change that the first behaviour makes during its Update, with whether the later
  // one is still updated in that frame.
  struct Case {
    const char* name;
    std::function<void(Recorder& later, GameObject& parent)> change;
    bool laterUpdates;
  };
  const Case cases[] = {
      {"object deactivated", [](Recorder& later, GameObject&) { later.gameObject().SetActive(false); },
       false},
      {"parent deactivated", [](Recorder&, GameObject& parent) { parent.SetActive(false); }, false},
      {"behaviour disabled", [](Recorder& later, GameObject&) { later.SetEnabled(false); }, false},
      {"object destroyed", [](Recorder& later, GameObject&) { Engine::Destroy(later.gameObject()); }, false},
      {"behaviour destroyed", [](Recorder& later, GameObject&) { Engine::Destroy(later); }, false},
      {"deactivated and back",
       [](Recorder& later, GameObject&) {
         later.gameObject().SetActive(false);
         later.gameObject().SetActive(true);
       },
       true},
      {"disabled and back",
       [](Recorder& later, GameObject&) {
         later.SetEnabled(false);
         later.SetEnabled(true);
       },
       true},
      {"parent reactivated", [](Recorder&, GameObject& parent) { parent.SetActive(true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the world of this round, because the recorders still write to it while that
    // world is torn down.
    Journal log;
    EngineTest::SteppedContext here;
    GameObject& parent = here.scene().CreateGameObject("parent");
    Recorder& first = here.scene().CreateGameObject("first").AddComponent<Recorder>(&log);
    Recorder& later =
        here.scene().CreateGameObject("later", &parent.transform()).AddComponent<Recorder>(&log);
    // Gets Start out of the way, so that the observed frame contains plain updates.
    here.Step();
    // This row needs the parent inactive beforehand; the change then brings it back in the middle
    // of the frame, and the later behaviour must still be updated.
    const bool reactivating = std::string(c.name) == "parent reactivated";
    if (reactivating) parent.SetActive(false);
    first.onUpdate = [&](Recorder&) { c.change(later, parent); };
    // Drops the lines of the setup, so that a later.Update found below can only come from the
    // observed frame.
    log.clear();
    here.Step();
    const bool updated = std::find(log.begin(), log.end(), "later.Update") != log.end();
    EXPECT_EQ(updated, c.laterUpdates);
    first.onUpdate = nullptr;
  }
}

// Behaviours keep their update order while others around them are destroyed, frame after frame, and
// the ones attached later come after them.
TEST_F(LifecycleTest, UpdateOrderSurvivesDestroyingMostBehaviours) {
  std::vector<Recorder*> all;
  for (int i = 0; i < 10; ++i) all.push_back(&Make("r" + std::to_string(i)));
  world.Step();
  // Three whole objects go first. In the next round four of the remaining seven lose only their
  // behaviour, since the dereferenced recorder is destroyed and not its object. That leaves r1, r5
  // and r8.
  for (int i : {0, 2, 3}) Engine::Destroy(all[static_cast<size_t>(i)]->gameObject());
  world.Step();
  for (int i : {4, 6, 7, 9}) Engine::Destroy(*all[static_cast<size_t>(i)]);
  world.Step();
  Make("late");
  // r5 sits out one frame while a newer behaviour joins. Once enabled again it must return to its
  // old place between r1 and r8, not go to the end.
  all[5]->SetEnabled(false);
  world.Step();
  journal.clear();
  all[5]->SetEnabled(true);
  world.Step();
  EXPECT_EQ(journal, (Journal{"r5.OnEnable", "r1.Update", "r5.Update", "r8.Update", "late.Update"}));
}

namespace {
// Overrides no per-frame notification: the scene stops calling the base ones after their first run.
struct Idle : Engine::Behaviour {};
// Counts each per-frame notification it gets.
struct Counter : Engine::Behaviour {
  int fixed = 0, updates = 0, lates = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};
// Overrides only Update, through a class of its own in between.
struct UpdatesOnly : Engine::Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};
struct DerivedUpdatesOnly : UpdatesOnly {};
}  // namespace

// Skipping behaviours that do not override a notification must follow each behaviour, not its slot:
// destroying the idle ones closes the holes and moves the counters into slots the idle ones had.
TEST_F(LifecycleTest, BehavioursWithoutPerFrameNotificationsNeverHideTheOnesThatHaveThem) {
  std::vector<Idle*> idle;
  std::vector<Counter*> counters;
  std::vector<DerivedUpdatesOnly*> partial;
  // The three kinds alternate, so every counter has neighbours that get skipped and later removed.
  for (int i = 0; i < 6; ++i) {
    idle.push_back(&world.scene().CreateGameObject("idle").AddComponent<Idle>());
    counters.push_back(&world.scene().CreateGameObject("counter").AddComponent<Counter>());
    partial.push_back(&world.scene().CreateGameObject("partial").AddComponent<DerivedUpdatesOnly>());
  }
  world.Step(2, 0.02);  // one fixed step per frame
  for (Idle* i : idle) Engine::Destroy(i->gameObject());
  // With the six idle ones, ten of the eighteen behaviours are now destroyed.
  for (size_t i = 0; i < 4; ++i) Engine::Destroy(partial[i]->gameObject());  // more than half: compacted
  world.Step(1, 0.02);
  // Misses exactly one frame. The test runs 2 + 1 + 1 + 3 = 7 frames in all, so this counter ends
  // at 6 and the others at 7.
  counters[0]->SetEnabled(false);
  world.Step(1, 0.02);
  counters[0]->SetEnabled(true);
  // Added before the last three frames, so it counts 3 of each notification.
  auto& late = world.scene().CreateGameObject("late").AddComponent<Counter>();
  world.Step(3, 0.02);
  EXPECT_EQ(counters[0]->updates, 6);
  for (size_t i = 1; i < counters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(counters[i]->fixed, 7);
    EXPECT_EQ(counters[i]->updates, 7);
    EXPECT_EQ(counters[i]->lates, 7);
  }
  for (size_t i = 4; i < partial.size(); ++i) EXPECT_EQ(partial[i]->updates, 7);
  EXPECT_EQ(late.fixed, 3);
  EXPECT_EQ(late.updates, 3);
  EXPECT_EQ(late.lates, 3);
}

// Destruction waits for the end of the frame, but an object whose destruction was asked for gets
// no further updates in that frame.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Recorder& a = Make("a");
  Recorder& child = Make("child", &a.transform());
  // A Ref tests false once its target has been destroyed, which lets the test look at an object
  // that may be gone.
  Ref<Recorder> handle(a);
  Ref<Recorder> childHandle(child);
  world.Step();
  journal.clear();
  // The child comes after a in the update order, so a request made here already takes away the
  // child's Update for this frame.
  a.onUpdate = [](Recorder& self) { Engine::Destroy(self.gameObject()); };
  world.Step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(handle, nullptr);
  // The whole tree is disabled before any of it gets OnDestroy, with the parent ahead of the child
  // in both rounds.
  EXPECT_EQ(journal,
            (Journal{"a.Update", "a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(world.scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ObjectStaysAliveUntilTheFrameEnds) {
  Recorder& a = Make("a");
  Ref<Recorder> handle(a);
  Engine::Destroy(a.gameObject());
  EXPECT_TRUE(handle);
  EXPECT_TRUE(handle->IsDestroyRequested());
  // Lookups already leave out a behaviour whose destruction is pending, although the handle still
  // reaches it.
  EXPECT_EQ(a.gameObject().GetComponent<Recorder>(), nullptr);
  world.Step();
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, NeverActivatedObjectGetsNoOnDestroy) {
  GameObject& go = world.scene().CreateGameObject("a");
  go.SetActive(false);
  go.AddComponent<Recorder>(&journal);
  // The recorder never had its Awake, so it gets no OnDestroy to match.
  Engine::Destroy(go);
  world.Step();
  EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, HandlerDestroyingObjectsDuringAnEventRaise) {
  Engine::Event<> wave;
  std::vector<Ref<Recorder>> enemies;
  std::vector<Engine::Connection> connections;
  for (int i = 0; i < 3; ++i) {
    Recorder& r = Make("e" + std::to_string(i));
    enemies.emplace_back(r);
    // Each handler destroys every enemy, itself included; the raise must go on safely.
    connections.push_back(wave.Subscribe([&enemies] {
      for (auto& e : enemies) {
        // The handles stay valid until the frame ends, so each of the three handlers asks again
        // for every enemy.
        if (e) Engine::Destroy(e->gameObject());
      }
    }));
  }
  world.Step();
  journal.clear();
  wave.Raise();
  world.Step();
  for (auto& e : enemies) EXPECT_FALSE(e);
  // Repeated requests for one object must still give it a single OnDestroy.
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& s) { return s.ends_with("OnDestroy"); }),
            3);
}

TEST_F(LifecycleTest, OnDestroyDestroyingAnotherObjectIsHonouredInTheSameFrame) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  Ref<Recorder> bHandle(b);
  // Runs while the frame is already carrying out destructions, so a request made at that point has
  // to be picked up before the step ends.
  a.onDestroy = [bHandle](Recorder&) { Engine::Destroy(bHandle->gameObject()); };
  Engine::Destroy(a.gameObject());
  world.Step();
  EXPECT_FALSE(bHandle);
}

TEST_F(LifecycleTest, ComponentDestroyLeavesItsObject) {
  Recorder& a = Make("a");
  Ref<GameObject> go(a.gameObject());
  // Given a component and not its object, Destroy removes that component alone.
  Engine::Destroy(a);
  world.Step();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(journal.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  Engine::LogCapture log;
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  a.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  // An int carries no message, so the log can only call it an unknown exception. b must be updated
  // at all, which shows that a's exception did not end the frame.
  b.onUpdate = [](Recorder&) { throw 7; };
  world.Step();
  // Which behaviour, which callback, which object, and what went wrong.
  EXPECT_TRUE(log.Contains("exception in ")) << "no log line";
  EXPECT_TRUE(log.Contains("Recorder.Update of 'a': boom"));
  EXPECT_TRUE(log.Contains("unknown exception in ")) << "a throw of a non-exception is not logged";
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Update"), journal.end());
  (void)b;
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyDontDestroyOnLoadObjects) {
  int built = 0;
  // The function builds the scene's content each time the scene is loaded, so two successful loads
  // make built 2.
  world.context.RegisterScene("Main", [&](Engine::Scene& scene) {
    ++built;
    scene.CreateGameObject("level").AddComponent<Recorder>(&journal);
  });
  ASSERT_TRUE(world.context.LoadScene("Main"));
  Recorder& keeper = Make("keeper");
  Engine::DontDestroyOnLoad(keeper.gameObject());
  // The level's recorder is older than the keeper's and is the one found; the name check below
  // makes sure of it.
  Ref<Recorder> level(world.scene().FindObjectOfType<Recorder>());
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name(), "level");
  world.Step();
  ASSERT_TRUE(world.context.LoadScene("Main"));
  world.Step();
  // The old level is gone, so the "level" found below is the one built by the second load.
  EXPECT_FALSE(level);
  EXPECT_EQ(built, 2);
  EXPECT_NE(world.scene().Find("keeper"), nullptr);
  EXPECT_NE(world.scene().Find("level"), nullptr);
  Engine::LogCapture log;
  // A name that was never registered makes the load fail with one logged error.
  EXPECT_FALSE(world.context.LoadScene("Nowhere"));
  EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST_F(LifecycleTest, ComponentLookupsInTheHierarchy) {
  Recorder& root = Make("root");
  Recorder& mid = Make("mid", &root.transform());
  Recorder& leaf = Make("leaf", &mid.transform());
  // This makes leaf inactive in the hierarchy as well, since its parent is off.
  mid.gameObject().SetActive(false);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &root);  // inactive ones are skipped
  // The search begins at the object itself, so with inactive ones included leaf finds its own
  // recorder first.
  EXPECT_EQ(leaf.gameObject().GetComponentInParent<Recorder>(true), &leaf);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 3u);
  mid.gameObject().SetActive(true);
  // Results list a parent before its child.
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&root, &mid, &leaf}));
  EXPECT_EQ(Engine::FindObjectsOfType<Recorder>().size(), 3u);
  // The path is relative to root, one child name per level.
  EXPECT_EQ(root.transform().Find("mid/leaf"), &leaf.transform());
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveBehaviours) {
  struct Listener : Engine::Behaviour {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto& on = world.scene().CreateGameObject("on").AddComponent<Listener>();
  GameObject& offObject = world.scene().CreateGameObject("off");
  auto& off = offObject.AddComponent<Listener>();
  offObject.SetActive(false);
  bool raised = false;
  // The connection has to be kept, because a discarded one would unsubscribe at once.
  auto c = world.context.ApplicationPaused.Subscribe([&](bool p) { raised = p; });
  world.context.NotifyPause(true);
  world.context.NotifyFocus(false);
  world.context.NotifyPause(false);
  // Notifications go out as they are made, without a step. The inactive object hears none of them.
  EXPECT_TRUE(on.seen == (std::vector<std::string>{"pause", "blur", "resume"}));
  EXPECT_TRUE(off.seen.empty());
  EXPECT_FALSE(raised);
}
