/*
 * Drives the input controller with simulated touches and compares the events it raises, in order
 * and in places by frame. A press goes through the event system to the raycast catcher and on to
 * the controller, which raises its static events; the fixture journals them. Some tests call the
 * pointer handlers directly to get round the event system's own drag threshold or the hidden
 * catcher. Beginning a drag starts a routine that waits for the dpi-based threshold, so the begin
 * announcement can come later than the first drag step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Objects.h"
#include "engine/ui/PointerInput.h"
#include "tests/game/support/PlayerTestSupport.h"

namespace {

using CpiTemplate::Game::Scripts::InputType;
using PlayerTest::InputController;
using PlayerTest::Vector2;
using PlayerTest::Vector3;
using testing::ElementsAre;

class InputControllerTest : public testing::Test, public PlayerTest::InputWorld {
 protected:
  // The step comes before recording, so the journal holds nothing from start-up.
  InputControllerTest() {
    Step();
    RecordInput();
  }
  bool CatcherShown() const { return input->RaycastCatcher()->gameObject().ActiveSelf(); }
  // The controller is a scene singleton: the fixture's one goes before a new one is built.
  InputController& Rebuild(InputType type, bool multiTouch = false) {
    Engine::Destroy(input->gameObject());
    Step();
    input = &PlayerTest::PlayerBuilder::BuildInput(scene(), canvas->transform(), type, multiTouch);
    // Start needs this frame: until it has run, the new controller has not read the screen size.
    Step();
    return *input;
  }
};

TEST_F(InputControllerTest, ATapGivesPressAndReleaseAndNoDragEvents) {
  Tap({300, 400});
  EXPECT_THAT(Names(), ElementsAre("PointerDown", "Pressed(true)", "PointerUp", "Pressed(false)"));
  EXPECT_FALSE(InputController::IsPressed());
}

TEST_F(InputControllerTest, ADragAnnouncesItsBeginOnTheFrameAfterItPassedTheThreshold) {
  std::vector<Vector2> dragSteps;
  Keep(
      InputController::Dragging.Subscribe([&](Vector2 position, Vector2) { dragSteps.push_back(position); }));
  // Each gesture call below takes one frame, so the expected journal is written relative to this
  // count.
  const int64_t start = FrameCount();
  Down({500, 500});  // start + 1
  EXPECT_TRUE(InputController::IsPressed());
  Move({520, 500});  // + 2: the event system's begin drag and the first step, past both thresholds
  Move({540, 500});  // + 3: input comes first, then the waiting routine sees the threshold passed
  Up({540, 500});    // + 4
  auto at = [start](int frame) { return "@" + std::to_string(start + frame); };
  EXPECT_THAT(journal, ElementsAre("PointerDown" + at(1), "Pressed(true)" + at(1), "Dragging" + at(2),
                                   "DragInProgress" + at(2), "Dragging" + at(3), "DragInProgress" + at(3),
                                   "DragBegin" + at(3), "PointerUp" + at(4), "Pressed(false)" + at(4),
                                   "DragEnd" + at(4)));
  // The finger went down at 500, but the first reported step is already 520: the press itself is
  // not a drag step.
  EXPECT_THAT(dragSteps, ElementsAre(Vector2(520, 500), Vector2(540, 500)));
  EXPECT_TRUE(input->Idle());
}

struct ThresholdCase {
  const char* name;
  float dpi;                 // threshold = dpi x 0.005 pixels
  // Must not be empty: the release reuses the last offset so that it adds no movement of its own.
  std::vector<float> moves;  // x offsets from the press
  int dragging;
  int dragBegins;
};

class InputThresholdTest : public InputControllerTest, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(InputThresholdTest, OnlyMovementBeyondDpiTimesAFiveThousandthCountsAsAiming) {
  const ThresholdCase& c = GetParam();
  // The fixture's controller already exists here, so the expected counts hold only if the
  // threshold is worked out at the press or later, not at creation.
  Engine::Screen::SetDpi(c.dpi);
  Down({500, 500});
  for (float x : c.moves) Move({500 + x, 500});
  // Idle frames with the finger held still give the waiting routine time to announce a drag; in
  // the cases below the threshold it must not.
  Step(3);
  Up({500 + c.moves.back(), 500});
  Step(3);
  EXPECT_EQ(Count("Dragging"), c.dragging);
  EXPECT_EQ(Count("DragBegin"), c.dragBegins);
  // The release has to end the wait even when the threshold was never passed, or it would run on
  // into the next press.
  EXPECT_FALSE(ZelkoCoroutine::CoroutineController::IsCoroutineRunning("WaitForJoystick"));
}

// The dpi threshold is exclusive: at 22 px an offset of 22 gives nothing, while 23 and 30 give two
// Dragging events. The event system's 10 px is inclusive: 5 is ignored, 10 and 11 give two.
INSTANTIATE_TEST_SUITE_P(Table, InputThresholdTest,
                         testing::Values(
                             // 4400 dpi: 22 px, beyond the event system's own 10 px.
                             ThresholdCase{"NeverPastIt", 4400.0f, {12.0f, 18.0f, 22.0f}, 0, 0},
                             ThresholdCase{
                                 "PastItOnTheThirdStep", 4400.0f, {12.0f, 18.0f, 23.0f, 30.0f}, 2, 1},
                             // 440 dpi: 2.2 px, so the event system's begin drag is the later gate.
                             ThresholdCase{"BelowTheDragThreshold", 440.0f, {5.0f, 9.0f}, 0, 0},
                             ThresholdCase{"AtTheDragThreshold", 440.0f, {5.0f, 10.0f, 11.0f}, 2, 1}),
                         [](const testing::TestParamInfo<ThresholdCase>& info) { return info.param.name; });

// Both begins happen with the finger still on the press point, so neither wait can finish early.
// If the second didn't replace the first, moving 50 px would complete two waits and announce the
// drag twice.
TEST_F(InputControllerTest, ASecondBeginDragWhileWaitingReplacesTheWait) {
  Engine::PointerEventData data;
  data.pressPosition = {100, 100};
  data.position = {100, 100};
  input->OnPointerDown(data);
  input->OnBeginDrag(data);
  Step();
  input->OnBeginDrag(data);
  data.position = {150, 100};
  input->OnDrag(data);
  Step(3);
  EXPECT_EQ(Count("DragBegin"), 1);
}

TEST_F(InputControllerTest, SwitchedOffItWithholdsEverythingButPressedAndHidesTheCatcher) {
  Down({500, 500});
  input->Toggle(false);
  EXPECT_FALSE(CatcherShown());
  Move({600, 500});
  Move({650, 500});
  Step(2);
  Up({650, 500});
  // PointerUp is withheld but Pressed(false) is not, so listeners that saw the press begin also
  // see it end.
  EXPECT_THAT(Names(), ElementsAre("PointerDown", "Pressed(true)", "Pressed(false)"));

  // A press that lands while switched off hits nothing at all: the catcher is hidden.
  journal.clear();
  Tap({500, 500});
  EXPECT_TRUE(journal.empty());
}

// Calling the handler directly skips the hidden catcher, which would otherwise stop the press.
// Pressed still goes out and the state is kept, while PointerDown is withheld.
TEST_F(InputControllerTest, PressedIsRaisedAndRecordedWhileSwitchedOff) {
  input->Toggle(false);
  Engine::PointerEventData data;
  data.pressPosition = data.position = {10, 10};
  input->OnPointerDown(data);
  EXPECT_TRUE(InputController::IsPressed());
  EXPECT_THAT(Names(), ElementsAre("Pressed(true)"));
}

TEST_F(InputControllerTest, SwitchingOnDuringAPressReplaysTheDragAndAnnouncesItsBeginAgain) {
  std::vector<Vector2> dragSteps;
  Keep(
      InputController::Dragging.Subscribe([&](Vector2 position, Vector2) { dragSteps.push_back(position); }));
  Down({500, 500});
  Move({540, 500});
  Move({560, 500});  // DragBegin announced
  input->Toggle(false);
  Move({580, 500});  // withheld
  // Cleared after the withheld move, so the journal below starts with the replay.
  journal.clear();

  input->Toggle(true);
  EXPECT_TRUE(CatcherShown());
  // The replay gives the finger's current place at once.
  EXPECT_THAT(Names(), ElementsAre("Dragging", "DragInProgress"));
  // The replayed step is 580, reached while switched off, not 560, the last one reported before.
  EXPECT_EQ(dragSteps.back(), Vector2(580, 500));

  Move({600, 500});
  // The first two entries are the replay. The begin is announced again ahead of this move's own
  // two events, and the next move doesn't repeat it.
  EXPECT_THAT(Names(), ElementsAre("Dragging", "DragInProgress", "DragBegin", "Dragging", "DragInProgress"));
  Move({620, 500});
  EXPECT_EQ(Count("DragBegin"), 1);
}

TEST_F(InputControllerTest, ResetReleasesThePressAndSwitchesOff) {
  Down({500, 500});
  journal.clear();
  input->Reset();
  EXPECT_FALSE(InputController::IsPressed());
  EXPECT_FALSE(input->Active());
  EXPECT_FALSE(CatcherShown());
  // Reset reports the release through Pressed alone; no PointerUp goes out, as the finger hasn't
  // lifted.
  EXPECT_THAT(Names(), ElementsAre("Pressed(false)"));
}

struct DirectionCase {
  const char* name;
  InputType type;
  Vector2 press, position;
  Vector2 direction;
};

class InputDirectionTest : public InputControllerTest, public testing::WithParamInterface<DirectionCase> {};

TEST_P(InputDirectionTest, EachInputTypeGivesItsDirection) {
  const DirectionCase& c = GetParam();
  // Set before the rebuild, so that the half screen becomes (540, 960).
  Engine::Screen::SetResolution(1080, 1920);
  // Start reads the half screen: a fresh controller on the new screen.
  InputController& fresh = Rebuild(c.type);
  Engine::PointerEventData data;
  data.pressPosition = c.press;
  data.position = c.position;
  EXPECT_EQ(fresh.CalculateInputDirection(data), c.direction);
}

// LocalJoystick is position minus press: (130 - 100, 160 - 200) = (30, -40). ScreenSpace is
// measured from the centre and ignores the press: (640 - 540, 900 - 960) = (100, -60).
// ScaledScreenSpace is the share of the full screen: 270 / 1080 and 480 / 1920 are both 0.25.
INSTANTIATE_TEST_SUITE_P(
    Table, InputDirectionTest,
    testing::Values(
        DirectionCase{"LocalJoystick", InputType::LocalJoystick, {100, 200}, {130, 160}, {30, -40}},
        DirectionCase{"ScreenSpaceAtTheCentre", InputType::ScreenSpace, {0, 0}, {540, 960}, {0, 0}},
        DirectionCase{"ScreenSpace", InputType::ScreenSpace, {0, 0}, {640, 900}, {100, -60}},
        DirectionCase{"ScaledScreenSpace", InputType::ScaledScreenSpace, {0, 0}, {270, 480}, {0.25f, 0.25f}}),
    [](const testing::TestParamInfo<DirectionCase>& info) { return info.param.name; });

TEST_F(InputControllerTest, ScaledScreenSpaceRaisesOnlyScaledDraggingAndAlsoWhileSwitchedOff) {
  input->SetInputType(InputType::ScaledScreenSpace);
  std::vector<Vector3> scaled;
  Keep(InputController::ScaledDragging.Subscribe([&](Vector3 d) { scaled.push_back(d); }));
  Down({540, 1170});
  Move({540, 1200});
  input->Toggle(false);
  Move({1080, 2340});
  EXPECT_EQ(Count("Dragging"), 0);
  EXPECT_EQ(Count("DragInProgress"), 0);
  // One event per move, including the one made after switching off. That move ends in the screen's
  // far corner, hence (1, 1, 0).
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_EQ(scaled[1], Vector3(1, 1, 0));
}

TEST_F(InputControllerTest, TheWorldDirectionTurnsWithTheMainCameraHeading) {
  auto& cameraObject = scene().CreateGameObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Engine::Camera>();
  // A heading of 90° with a pitch of 30°: the heading must turn the direction, while the pitch
  // must neither tilt it off the ground nor shorten it.
  cameraObject.transform().SetEulerAngles({30, 90, 0});
  std::vector<Vector3> world, screen;
  Keep(InputController::DragInProgress.Subscribe([&](Vector3 w, Vector3 s) {
    world.push_back(w);
    screen.push_back(s);
  }));
  Down({500, 500});
  Move({540, 500});
  // Stops here if no event came, since the checks below read element 0.
  ASSERT_EQ(world.size(), 1u);
  EXPECT_EQ(screen[0], Vector3(40, 0, 0));
  // Screen right is the camera's right on the ground: +x turned 90° about up is -z.
  EXPECT_NEAR(world[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(world[0].y, 0.0f, 1e-4f);
  EXPECT_NEAR(world[0].z, -40.0f, 1e-4f);
}

TEST_F(InputControllerTest, TheMultiTouchSettingIsAppliedWhenTheControllerIsCreated) {
  // Starts from the opposite value, so that the false below can only come from the rebuild. The
  // setter on the live controller then has to act at once, without another rebuild.
  Engine::PointerInput::SetMultiTouchEnabled(true);
  Rebuild(InputType::LocalJoystick, false);
  EXPECT_FALSE(Engine::PointerInput::MultiTouchEnabled());
  input->SetMultiTouchEnabled(true);
  EXPECT_TRUE(Engine::PointerInput::MultiTouchEnabled());
}

}  // namespace
