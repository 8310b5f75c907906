/*
 * Checks which objects receive pointer events, in what order, and what stops them. Recorder
 * components write each callback as "Name.Event" into the fixture's journal; the tests send input
 * through the pointer, or queue several events for one frame, and compare the journal with an
 * exact list. Between phases a test clears the journal, so that each list covers just the input
 * since then. The cases cover drag thresholds, sorting, masks and groups, handlers that destroy
 * objects or throw, and the bounds of the input queue.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using Engine::Vector2;
using testing::ElementsAre;
using testing::IsEmpty;
using UiTest::ClickRecorder;
using UiTest::DragRecorder;
using UiTest::FullRecorder;
using UiTest::PressRecorder;

class EventSystemTest : public testing::Test, public UiTest::UiFixture {
 protected:
  EventSystemTest() : canvas(MakeCanvas("Canvas")) {}
  Engine::Transform& root() { return canvas.transform(); }
  Engine::Canvas& canvas;
};

TEST_F(EventSystemTest, TapGivesEnterDownUpClickExitAndNoDrag) {
  MakeTarget<FullRecorder>("A", root(), {500, 500}, {200, 200});
  pointer.Tap({510, 520});
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"));
}

// Four steps over 80 px make 20 px a move. The first already passes the default threshold of 10
// px, so BeginDrag and the first Drag both come from that one move. Click still follows, since the
// release is over the pressed object.
TEST_F(EventSystemTest, DragGivesBeginOnceThenDragPerMoveThenUpClickEndDrag) {
  MakeTarget<FullRecorder>("A", root(), {500, 500}, {400, 400});
  pointer.Drag({400, 500}, {480, 500}, 4);
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Drag",
                                           "A.Drag", "A.Up", "A.Click", "A.EndDrag", "A.Exit"));
  // The record: where the finger is, where it went down, and the step since the previous callback.
  const auto& calls = journal.calls;
  EXPECT_EQ(calls[1].position, Vector2(400, 500));
  EXPECT_EQ(calls[1].delta, Vector2(0, 0));
  EXPECT_EQ(calls[2].position, Vector2(420, 500));
  // Calls 3 to 6 are the four Drags: index 3 gives 400 + 20 * 1 = 420, the same point as
  // BeginDrag, and index 6 gives 480. The first Drag still reports the whole 20 px step, although
  // BeginDrag came just before it.
  for (int i = 3; i <= 6; ++i) {
    EXPECT_EQ(calls[i].position, Vector2(400.0f + 20.0f * static_cast<float>(i - 2), 500)) << i;
    EXPECT_EQ(calls[i].pressPosition, Vector2(400, 500)) << i;
    EXPECT_EQ(calls[i].delta, Vector2(20, 0)) << i;
  }
}

struct ThresholdCase {
  const char* name;
  // A negative value leaves the event system's own default in place.
  int threshold;
  // Each entry is an offset from the press point, not from the entry before it.
  std::vector<Vector2> moves;  // from the press at (500, 500)
  int begins, drags, ends;
};

class DragThresholdTest : public EventSystemTest, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThresholdTest, BeginsOnceWhenTheFingerIsThresholdPixelsAway) {
  const ThresholdCase& c = GetParam();
  if (c.threshold >= 0) events->SetDragThreshold(c.threshold);
  MakeTarget<DragRecorder>("A", root(), {500, 500}, {600, 600});
  pointer.Down({500, 500});
  for (Vector2 m : c.moves) pointer.Move(Vector2(500, 500) + m);
  // The release repeats the last position so that it adds no movement of its own. Calling back()
  // on an empty vector is undefined, hence the separate choice for a row without moves.
  pointer.Up(Vector2(500, 500) + (c.moves.empty() ? Vector2() : c.moves.back()));
  std::vector<std::string> names = journal.Names();
  auto count = [&](const std::string& what) { return std::count(names.begin(), names.end(), what); };
  EXPECT_EQ(count("A.BeginDrag"), c.begins);
  EXPECT_EQ(count("A.Drag"), c.drags);
  EXPECT_EQ(count("A.EndDrag"), c.ends);
}

// Distance is measured from the press point, not along the path: in JustBelowDefault the finger
// jumps about 14 px between the first two points, yet each point is under 10 px away, (-7, -7)
// being about 9.9. ExactlyDefault is 6, 8, 10, so reaching the threshold is enough.
// PastThenBackInside begins at 12 and then counts 12, 2 and 30 as three drags, because coming back
// inside does not end the drag. CustomThreshold begins at 40 and gives two drags, for 40 and 50.
INSTANTIATE_TEST_SUITE_P(
    Table, DragThresholdTest,
    testing::Values(ThresholdCase{"TapNoMove", -1, {}, 0, 0, 0},
                    ThresholdCase{"JustBelowDefault", -1, {{9.9f, 0}, {0, 9.9f}, {-7, -7}}, 0, 0, 0},
                    ThresholdCase{"ExactlyDefault", -1, {{6, 8}}, 1, 1, 1},
                    ThresholdCase{"PastThenBackInside", -1, {{3, 0}, {12, 0}, {2, 0}, {30, 0}}, 1, 3, 1},
                    ThresholdCase{"CustomThreshold", 40, {{30, 0}, {39, 0}, {40, 0}, {50, 0}}, 1, 2, 1},
                    ThresholdCase{"ZeroThresholdFirstMove", 0, {{1, 0}}, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, TopmostTargetBySortingOrderThenLayerOrderThenSiblingOrder) {
  auto& low = MakeCanvas("Low", 1);
  auto& high = MakeCanvas("High", 3);
  auto& sameAsHigh = MakeCanvas("SameAsHigh", 3);  // equal order: the later layer is on top
  MakeImage("InRoot", root(), {500, 500}, {100, 100});
  MakeImage("InLow", low.transform(), {500, 500}, {100, 100});
  MakeImage("InHigh", high.transform(), {500, 500}, {100, 100});
  auto& later = MakeImage("InSame", sameAsHigh.transform(), {500, 500}, {100, 100});
  // A child's position counts from its parent's lower-left corner, so (50, 50) in a 100 x 100
  // parent is the parent's centre and lies under the same screen point as the others.
  auto& child = MakeImage("Child", later.transform(), {50, 50}, {20, 20});
  auto& lastSibling = MakeImage("LastSibling", sameAsHigh.transform(), {500, 500}, {100, 100});

  auto names = [&] {
    std::vector<std::string> n;
    for (const auto& r : events->RaycastAll({500, 500})) n.push_back(r.gameObject->Name());
    return n;
  };
  EXPECT_THAT(names(), ElementsAre("LastSibling", "Child", "InSame", "InHigh", "InLow", "InRoot"));
  // Moving LastSibling to the front of the sibling list puts it below InSame and also below Child,
  // since a child is ordered together with its parent. The canvases keep their places.
  lastSibling.transform().SetAsFirstSibling();
  EXPECT_THAT(names(), ElementsAre("Child", "InSame", "LastSibling", "InHigh", "InLow", "InRoot"));
  low.SetSortingOrder(10);
  EXPECT_EQ(names().front(), "InLow");
  (void)child;
}

TEST_F(EventSystemTest, OnlyTheTopmostTargetReceivesAndANestedCanvasSortsOnlyWhenOverriding) {
  auto& nested = MakeCanvas("Nested", -5, &root());
  // Stretching makes the nested canvas cover the root, so (500, 500) under it is the same screen
  // point as (500, 500) under the root.
  Stretch(nested.gameObject());
  MakeTarget<FullRecorder>("Top", nested.transform(), {500, 500}, {100, 100});
  MakeTarget<FullRecorder>("Below", root(), {500, 500}, {100, 100});
  // Part of the root's layer: drawn where it sits in the hierarchy, under the later "Below".
  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(),
              ElementsAre("Below.Enter", "Below.Down", "Below.Up", "Below.Click", "Below.Exit"));
  journal.calls.clear();
  nested.SetOverrideSorting(true);  // now its own layer at -5: still under
  EXPECT_EQ(events->Raycast({500, 500}).gameObject->Name(), "Below");
  // Only now does the order matter: 5 lifts the overriding layer above the root canvas, while the
  // same canvas at -5 stayed below it.
  nested.SetSortingOrder(5);
  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(), ElementsAre("Top.Enter", "Top.Down", "Top.Up", "Top.Click", "Top.Exit"));
}

TEST_F(EventSystemTest, WhatLetsThePointerThrough) {
  struct Case {
    const char* name;
    std::function<void(Engine::Image& top)> setup;
    const char* receiver;
  };
  // Each setup changes just the Top image, which covers Bottom exactly. The receiver is therefore
  // Top if it still blocks the pointer and Bottom if it lets it through.
  std::vector<Case> cases{
      {"BlockingTarget", [](Engine::Image&) {}, "Top"},
      {"NotARaycastTarget", [](Engine::Image& top) { top.SetRaycastTarget(false); }, "Bottom"},
      {"GraphicDisabled", [](Engine::Image& top) { top.SetEnabled(false); }, "Bottom"},
      {"ObjectInactive", [](Engine::Image& top) { top.gameObject().SetActive(false); }, "Bottom"},
      {"GroupLetsThrough",
       [](Engine::Image& top) {
         top.gameObject().AddComponent<Engine::CanvasGroup>().SetBlocksRaycasts(false);
       },
       "Bottom"},
      {"DisabledGroupIsIgnored",
       [](Engine::Image& top) {
         auto& g = top.gameObject().AddComponent<Engine::CanvasGroup>();
         g.SetBlocksRaycasts(false);
         g.SetEnabled(false);
       },
       "Top"},
      {"NonInteractableGroupStillBlocks",
       [](Engine::Image& top) {
         // Interactable and blocking are separate settings: a group that is not interactable still
         // stops the pointer from reaching what lies below.
         top.gameObject().AddComponent<Engine::CanvasGroup>().SetInteractable(false);
       },
       "Top"},
      {"ScaledToZeroCoversNothing",
       [](Engine::Image& top) { top.transform().SetLocalScale(Engine::Vector3(0, 0, 1)); }, "Bottom"},
      {"ClippedByMask",
       [](Engine::Image& top) {
         // The top image hangs under a small mask far from the finger.
         auto& mask = top.gameObject().scene().CreateGameObjectWith<Engine::RectTransform>(
             "Mask", top.transform().Parent());
         UiTest::UiFixture::Place(mask, {100, 100}, {10, 10});
         mask.AddComponent<Engine::RectMask>();
         // Passing true keeps the image at its world position. It stays under the finger, and the
         // mask, which covers 95 to 105 on both axes, is the one reason it is missed.
         top.transform().SetParent(&mask.transform(), true);
       },
       "Bottom"},
      {"NotMaskableIgnoresMask",
       [](Engine::Image& top) {
         auto& mask = top.gameObject().scene().CreateGameObjectWith<Engine::RectTransform>(
             "Mask", top.transform().Parent());
         UiTest::UiFixture::Place(mask, {100, 100}, {10, 10});
         mask.AddComponent<Engine::RectMask>();
         top.transform().SetParent(&mask.transform(), true);
         // The arrangement matches the row before, mask included, so the different receiver comes
         // from this one setting.
         top.SetMaskable(false);
       },
       "Top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& group = scene().CreateGameObjectWith<Engine::RectTransform>(c.name, &root());
    // The group fills the 1080 x 2340 screen, so positions below it equal screen positions, and
    // destroying it removes everything the row has built, the mask included.
    Place(group, {540, 1170}, {1080, 2340});
    MakeTarget<PressRecorder>("Bottom", group.transform(), {500, 500}, {100, 100});
    Engine::Image& top = MakeImage("Top", group.transform(), {500, 500}, {100, 100});
    top.gameObject().AddComponent<PressRecorder>(&journal);
    c.setup(top);
    journal.calls.clear();
    pointer.Tap({500, 500});
    EXPECT_THAT(journal.Names(),
                ElementsAre(std::string(c.receiver) + ".Down", std::string(c.receiver) + ".Up"));
    // The next row puts its images at the same point, so the old ones have to be gone by then.
    Engine::Destroy(group);
    platform.Step();
  }
}

// A covers x 150 to 250 and B covers 550 to 650. The press belongs to A: its drag, Up and EndDrag
// go to A even while the finger is over B, and B gets just Enter and Exit. Neither is clicked when
// the release is over B.
TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedObject) {
  MakeTarget<FullRecorder>("A", root(), {200, 200}, {100, 100});
  MakeTarget<FullRecorder>("B", root(), {600, 200}, {100, 100});
  pointer.Down({200, 200});
  pointer.Move({600, 200});
  pointer.Up({600, 200});
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down", "A.Exit", "B.Enter", "A.BeginDrag", "A.Drag",
                                           "A.Up", "A.EndDrag", "B.Exit"));
  journal.calls.clear();
  // Out and back in: the release is over the pressed object again.
  pointer.Down({200, 200});
  pointer.Move({600, 200});
  pointer.Move({205, 200});
  pointer.Up({205, 200});
  auto names = journal.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "A.Click"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "B.Click"), 0);
}

// Each kind of event looks for its own handler, starting at the hit object and going up. One tap
// on Leaf can thus send Down and Up to Parent and Click to Grandparent.
TEST_F(EventSystemTest, HandlersAreFoundUpTheParentChain) {
  // Grandparent: click; parent: down/up; the hit image itself handles nothing.
  auto& grandparent = MakeTarget<ClickRecorder>("Grandparent", root(), {500, 500}, {400, 400});
  auto& parent = MakeTarget<PressRecorder>("Parent", grandparent.transform(), {200, 200}, {200, 200});
  MakeImage("Leaf", parent.transform(), {100, 100}, {50, 50});
  auto& drag = MakeTarget<DragRecorder>("Dragger", root(), {100, 1500}, {100, 100});
  auto& pressInDrag = MakeTarget<PressRecorder>("PressInDrag", drag.transform(), {50, 50}, {20, 20});

  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(), ElementsAre("Parent.Down", "Parent.Up", "Grandparent.Click"));
  EXPECT_EQ(events->Raycast({500, 500}).gameObject->Name(), "Leaf");

  journal.calls.clear();
  // A drag taken by an ancestor ends the child's press at once.
  pointer.Drag({100, 1500}, {100, 1540}, 2);
  EXPECT_THAT(journal.Names(), ElementsAre("PressInDrag.Down", "Dragger.BeginDrag", "PressInDrag.Up",
                                           "Dragger.Drag", "Dragger.Drag", "Dragger.EndDrag"));
  (void)pressInDrag;
}

TEST_F(EventSystemTest, AHandlerDestroyingItsObjectGetsNoFurtherEvents) {
  auto& below = MakeTarget<FullRecorder>("Below", root(), {500, 500}, {300, 300});
  auto& doomed = MakeTarget<FullRecorder>("Doomed", below.transform(), {150, 150}, {100, 100});
  // The hook runs after the callback is written to the journal, which is why Doomed.Down is still
  // listed.
  doomed.on = [](const std::string& event, UiTest::RecorderBase& self) {
    if (event == "Down") Engine::Destroy(self.gameObject());
  };
  pointer.Down({500, 500});
  pointer.Move({540, 500});  // the destroyed object is gone from the scene now
  pointer.Up({540, 500});
  // Doomed gets no Up, drag, Click or Exit once it is destroyed. Below was entered as its parent
  // and is exited at the release, but it does not inherit the press, so it gets no Up or Click
  // either.
  EXPECT_THAT(journal.Names(), ElementsAre("Doomed.Enter", "Below.Enter", "Doomed.Down", "Below.Exit"));

  journal.calls.clear();
  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(),
              ElementsAre("Below.Enter", "Below.Down", "Below.Up", "Below.Click", "Below.Exit"));
}

TEST_F(EventSystemTest, DestroyingOrDeactivatingInsideABatchDropsTheRest) {
  auto& a = MakeTarget<FullRecorder>("A", root(), {500, 500}, {300, 300});
  a.on = [](const std::string& event, UiTest::RecorderBase& self) {
    if (event == "BeginDrag") self.gameObject().SetActive(false);
  };
  // All in one frame: the object is still alive but inactive after its begin drag.
  pointer.Queue(Engine::PointerPhase::Down, {500, 500});
  pointer.Queue(Engine::PointerPhase::Move, {560, 500});
  pointer.Queue(Engine::PointerPhase::Move, {580, 500});
  pointer.Queue(Engine::PointerPhase::Up, {580, 500});
  platform.Step();
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down", "A.BeginDrag"));

  // The event system itself destroyed by a handler: it stops at once.
  journal.calls.clear();
  a.gameObject().SetActive(true);
  a.on = [this](const std::string& event, UiTest::RecorderBase&) {
    if (event == "Down") Engine::Destroy(events->gameObject());
  };
  // The Up waits in the same batch as the Down whose handler destroys the event system, so it must
  // not be delivered. The second step shows that the next frame brings nothing either.
  pointer.Queue(Engine::PointerPhase::Down, {500, 500});
  pointer.Queue(Engine::PointerPhase::Up, {500, 500});
  platform.Step();
  platform.Step();
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down"));
  EXPECT_EQ(Engine::EventSystem::Current(), nullptr);
}

// Events are handled one by one in queue order, so a tap shorter than a frame is not lost, as it
// could be if the finger were looked at once a frame.
TEST_F(EventSystemTest, APressAndReleaseInOneFrameStillClick) {
  MakeTarget<ClickRecorder>("A", root(), {500, 500}, {100, 100});
  pointer.Queue(Engine::PointerPhase::Down, {500, 500});
  pointer.Queue(Engine::PointerPhase::Up, {500, 500});
  platform.Step();
  EXPECT_THAT(journal.Names(), ElementsAre("A.Click"));
}

TEST_F(EventSystemTest, OneFingerOnlyAndCancelGivesNoClick) {
  MakeTarget<FullRecorder>("A", root(), {500, 500}, {300, 300});
  pointer.Down({500, 500});
  // The last value is the finger's id. While the first finger is down, finger 1 gets no callbacks,
  // although it touches A, and it does not disturb the first finger's press.
  Engine::PointerInput::Push({Engine::PointerPhase::Down, {520, 520}, 1});
  Engine::PointerInput::Push({Engine::PointerPhase::Move, {600, 600}, 1});
  Engine::PointerInput::Push({Engine::PointerPhase::Up, {600, 600}, 1});
  platform.Step();
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down"));
  pointer.Move({540, 500});
  // A cancel closes what was open, with Up, EndDrag and Exit, but gives no Click even though the
  // finger is over the pressed object.
  pointer.Cancel({540, 500});
  EXPECT_THAT(journal.Names(),
              ElementsAre("A.Enter", "A.Down", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag", "A.Exit"));
}

TEST_F(EventSystemTest, AMouseHoversWithoutPressingAndStaysInsideAfterRelease) {
  Engine::HeadlessPointer mouse(platform, -1, Engine::PointerKind::Mouse);
  MakeTarget<FullRecorder>("A", root(), {500, 500}, {100, 100});
  mouse.Move({300, 300});
  mouse.Move({500, 500});
  EXPECT_TRUE(events->IsPointerOverGameObject());
  // The mouse is already inside from hovering, so the press brings no second Enter, and its moves
  // without a pressed button start no drag.
  mouse.Tap({500, 500});
  mouse.Move({300, 300});
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"));
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
  Engine::LogCapture log;
  auto& a = MakeTarget<FullRecorder>("A", root(), {500, 500}, {100, 100});
  a.on = [](const std::string& event, UiTest::RecorderBase&) {
    // The exception must not escape into the frame: its text goes to the log, and Up, Click and
    // Exit still arrive.
    if (event == "Down") throw std::runtime_error("boom");
  };
  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(), ElementsAre("A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(EventSystemTest, TheCurrentEventSystemIsTheLastEnabledAndOnlyItWorks) {
  auto& second = scene().CreateGameObject("Second").AddComponent<Engine::EventSystem>();
  EXPECT_EQ(Engine::EventSystem::Current(), &second);
  MakeTarget<ClickRecorder>("A", root(), {500, 500}, {100, 100});
  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(), ElementsAre("A.Click"));  // once, not once per event system
  // Disabling the current system hands the role back to the first one, which is still enabled, so
  // taps keep working.
  second.SetEnabled(false);
  EXPECT_EQ(Engine::EventSystem::Current(), events);
  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(), ElementsAre("A.Click", "A.Click"));
}

TEST_F(EventSystemTest, NothingHitNothingCalledAndTheQueueIsBounded) {
  MakeTarget<FullRecorder>("A", root(), {500, 500}, {100, 100});
  pointer.Tap({900, 900});
  // The three steps land near 633, 367 and 100 on both axes, so the finger jumps over A, which
  // covers 450 to 550. Just the reported points are tested, not the line between them.
  pointer.Drag({900, 900}, {100, 100}, 3);
  EXPECT_THAT(journal.Names(), IsEmpty());
  // With no event system enabled the queue is not emptied, so the pushes pile up to the limit.
  events->SetEnabled(false);
  for (size_t i = 0; i < Engine::PointerInput::Capacity + 10; ++i)
    Engine::PointerInput::Push({Engine::PointerPhase::Move, {1, 1}});
  EXPECT_EQ(Engine::PointerInput::Pending(), Engine::PointerInput::Capacity);
  // A position that is not a number is refused: the last position stays at the earlier (1, 1).
  Engine::PointerInput::Push({Engine::PointerPhase::Move, {std::nanf(""), 1}});
  EXPECT_EQ(Engine::PointerInput::LastPosition(), Vector2(1, 1));
}

}  // namespace
