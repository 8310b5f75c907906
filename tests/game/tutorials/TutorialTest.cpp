/*
 * Checks the tap, drag and hold hints and the controller that plays them, using a headless scene
 * and a scripted finger. Play shows a hint and remembers its completion; the matching gesture, or
 * StopActiveTutorial, marks it as done, and it then hides and runs the completion when routines
 * next run. While a hint is active another Play is refused. The tests step time in fixed frames
 * and compare hand scales and positions, the journal of completions and the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessPointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/InputController.h"
#include "game/tutorials/DragTutorial.h"
#include "game/tutorials/HoldTutorial.h"
#include "game/tutorials/TapTutorial.h"
#include "game/tutorials/TutorialController.h"

namespace CpiTemplate::Game::Scripts::Tutorials {
namespace {

using Engine::LogType;
using Engine::Vector2;
using Engine::Vector3;

// Twenty frames a second. The times used in the tests are multiples of this, so the expected
// values fall on whole frames.
constexpr double Frame = 0.05;

// A level's hint canvas over the input catcher: Tap, Drag and Hold hints, and Swipe played by a second
// drag hint, as the game's scene maps them. Completions are written to `journal`.
class TutorialWorld {
 public:
  // `withInput` false leaves out the InputController, for the case in which nobody could obey a
  // hint.
  explicit TutorialWorld(bool withInput = true) {
    Engine::Scene& scene = platform.scene();
    // Open for the whole constructor, so the hints get their hand, text and path while it still
    // holds.
    Engine::Scene::ConstructionScope scope(scene);
    scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
    Engine::GameObject& canvas = scene.CreateGameObjectWith<Engine::RectTransform>("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    if (withInput) {
      Engine::GameObject& catcher = Stretched("Catcher", canvas.transform());
      Engine::Image& image = catcher.AddComponent<Engine::Image>();
      // Fully transparent: the image is there to receive touches over the whole canvas, not to be
      // seen.
      image.SetColor(Engine::Color(0, 0, 0, 0));
      catcher.AddComponent<InputController>().SetRaycastCatcher(&image);
    }
    Engine::GameObject& hints =
        scene.CreateGameObjectWith<Engine::RectTransform>("Hints", &canvas.transform());
    controller = &hints.AddComponent<TutorialController>();

    tap = &Hint<TapTutorial>("Tap", hints.transform());
    hold = &Hint<HoldTutorial>("Hold", hints.transform());
    Engine::GameObject& point =
        scene.CreateGameObjectWith<Engine::RectTransform>("HoldPoint", &hold->transform());
    // The cast is valid because the object was created with a RectTransform as its transform.
    hold->holdPoint = &static_cast<Engine::RectTransform&>(point.transform());
    drag = &Hint<DragTutorial>("Drag", hints.transform());
    swipe = &Hint<DragTutorial>("Swipe", hints.transform());
    // Kept in members because the drag test compares the hand with these points; the swipe path is
    // not checked and stays local.
    dragFrom = &Point("From", hints.transform(), {300, 600, 0});
    dragTo = &Point("To", hints.transform(), {700, 1400, 0});
    drag->SetPathTransforms({dragFrom, dragTo});
    swipe->SetPathTransforms({&Point("Left", hints.transform(), {300, 900, 0}),
                              &Point("Right", hints.transform(), {800, 900, 0})});

    // The tests play hints by type through this map. Drag and Swipe use the same class, so they
    // differ only by entry and path.
    controller->Tutorials().Add(TutorialType::Tap, tap);
    controller->Tutorials().Add(TutorialType::Drag, drag);
    controller->Tutorials().Add(TutorialType::Hold, hold);
    controller->Tutorials().Add(TutorialType::Swipe, swipe);
  }
  void Step(int frames = 1) { platform.Step(frames, Frame); }
  // Adding 0.5 rounds to the nearest frame. A plain cast could lose one: 0.15 / 0.05 comes out
  // just below 3 in floating point and would be cut to 2.
  void Run(double seconds) { Step(static_cast<int>(seconds / Frame + 0.5)); }
  // Makes a completion that writes `text`. The text is copied, but the world is captured by
  // pointer and must outlive the action.
  TutorialBase::Action Note(std::string text) {
    return [this, text] { journal.push_back(text); };
  }
  static bool Shown(const TutorialBase& hint) { return hint.gameObject().ActiveInHierarchy(); }
  static Vector3 HandScale(const TutorialBase& hint) { return hint.HandImage->LocalScale(); }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  // Has to come after `platform`, which it is bound to while the members are initialised.
  Engine::HeadlessPointer finger{platform};
  std::vector<std::string> journal;
  TutorialController* controller = nullptr;
  TapTutorial* tap = nullptr;
  HoldTutorial* hold = nullptr;
  DragTutorial* drag = nullptr;
  DragTutorial* swipe = nullptr;
  Engine::Transform* dragFrom = nullptr;
  Engine::Transform* dragTo = nullptr;

 private:
  // Anchors in opposite corners and a zero size delta make the rectangle exactly as large as its
  // parent, whatever that size is.
  Engine::GameObject& Stretched(const std::string& name, Engine::Transform& parent) {
    Engine::GameObject& object = platform.scene().CreateGameObjectWith<Engine::RectTransform>(name, &parent);
    auto& rect = static_cast<Engine::RectTransform&>(object.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return object;
  }
  // Builds one hint with its own hand and text, the two references the tests read. It is left
  // inactive, so a hint that shows up was shown by the controller.
  template <class T>
  T& Hint(const std::string& name, Engine::Transform& parent) {
    Engine::Scene& scene = platform.scene();
    Engine::GameObject& object = scene.CreateGameObjectWith<Engine::RectTransform>(name, &parent);
    T& hint = object.AddComponent<T>();
    Engine::GameObject& hand = scene.CreateGameObjectWith<Engine::RectTransform>("Hand", &object.transform());
    // Like the text below, the hand must let touches through, or it could cover the catcher where
    // the finger lands.
    hand.AddComponent<Engine::Image>().SetRaycastTarget(false);
    hint.HandImage = &static_cast<Engine::RectTransform&>(hand.transform());
    Engine::GameObject& label =
        scene.CreateGameObjectWith<Engine::RectTransform>("Text", &object.transform());
    hint.Text = &label.AddComponent<Engine::Text>();
    hint.Text->SetRaycastTarget(false);  // hints never catch the touches they ask for
    object.SetActive(false);
    return hint;
  }
  Engine::Transform& Point(const std::string& name, Engine::Transform& parent, Vector3 position) {
    Engine::GameObject& object = platform.scene().CreateGameObjectWith<Engine::RectTransform>(name, &parent);
    // Set after parenting and as a world position, so the parent's own offset does not shift the
    // point.
    object.transform().SetPosition(position);
    return object.transform();
  }
};

TEST(TutorialTest, TheTapHintShowsUntilTheFirstPressAndHidesWhenThatFramesRoutinesRun) {
  TutorialWorld world;
  world.Step();
  ASSERT_TRUE(world.controller->Play(TutorialType::Tap, world.Note("tap done"), "Tap To Start", 1.0f));
  EXPECT_TRUE(TutorialWorld::Shown(*world.tap));
  EXPECT_EQ(world.tap->Text->text(), "Tap To Start");
  EXPECT_FLOAT_EQ(world.tap->SpeedMultiplier(), 1.0f);
  EXPECT_EQ(world.controller->ActiveTutorial(), world.tap);

  // Forty frames without a touch: the hint does not time out.
  world.Run(2.0);
  EXPECT_TRUE(TutorialWorld::Shown(*world.tap));
  // Inside the press the hint is obeyed (its hand back at full size) but still showing; it hides and
  // completes when the frame's routines run, after the input.
  bool shownDuringPress = false;
  // Subscribed only after Play, because the checks inside expect the hint to have handled the
  // press already.
  Engine::Connection watching = InputController::PointerDown.Subscribe([&](Vector2) {
    EXPECT_TRUE(world.tap->IsClicked());
    EXPECT_EQ(TutorialWorld::HandScale(*world.tap), Vector3::One());
    // Stays false if the handler never runs, so the check after the press also proves that the
    // event was raised.
    shownDuringPress = TutorialWorld::Shown(*world.tap) && world.journal.empty();
  });
  // The finger plays the frame itself. That is why the hint is expected to be gone without another
  // Step.
  world.finger.Down({540, 1170});
  EXPECT_TRUE(shownDuringPress);
  EXPECT_FALSE(TutorialWorld::Shown(*world.tap));
  EXPECT_EQ(world.journal, (std::vector<std::string>{"tap done"}));
  EXPECT_EQ(world.controller->ActiveTutorial(), nullptr);
  EXPECT_TRUE(world.log.Texts(LogType::Error).empty());
}

TEST(TutorialTest, TheTapHandPulsesToFourFifthsInSixTenthsOfASecondDividedByTheSpeed) {
  // One row: the speed given to Play, the seconds since then and the expected hand scale. A stroke
  // from 1 to 0.8 takes 0.6 s / speed, so at speed 2 it takes 0.3 s: 0.15 s is halfway (0.9), 0.3
  // s is the small end (0.8) and 0.6 s is back at 1.
  struct Case {
    float speed;
    double at;
    float scale;
  };
  // Linear, back and forth for ever.
  const Case cases[] = {{1.0f, 0.3, 0.9f},  {1.0f, 0.6, 0.8f}, {1.0f, 0.9, 0.9f}, {1.0f, 1.2, 1.0f},
                        {2.0f, 0.15, 0.9f}, {2.0f, 0.3, 0.8f}, {2.0f, 0.6, 1.0f}};
  for (const Case& c : cases) {
    // A new world for each row, so the pulse starts from full size and no hint is still active.
    TutorialWorld world;
    world.Step();
    world.controller->Play(TutorialType::Tap, nullptr, "", c.speed);
    world.Run(c.at);
    EXPECT_NEAR(TutorialWorld::HandScale(*world.tap).x, c.scale, 1e-4f) << c.speed << " at " << c.at;
    // The stored multiplier is always 1; the animation uses the given one.
    EXPECT_FLOAT_EQ(world.tap->SpeedMultiplier(), 1.0f);
  }
}

TEST(TutorialTest, ACompletionMayPlayTheNextHintAsTheSpawnerDoes) {
  TutorialWorld world;
  world.Step();
  bool dragPlayed = false;
  // Works only because the controller has let go of the tap hint before it runs the completion; if
  // the tap still counted as active, this inner Play would be refused.
  world.controller->Play(
      TutorialType::Tap,
      [&] { dragPlayed = world.controller->Play(TutorialType::Drag, nullptr, "Drag To Aim", 1.0f); },
      "Tap To Start", 1.0f);
  // This one press ends the tap hint, runs its completion and shows the drag hint, all before the
  // call returns.
  world.finger.Down({540, 1170});
  EXPECT_TRUE(dragPlayed);
  EXPECT_TRUE(TutorialWorld::Shown(*world.drag));
  EXPECT_EQ(world.drag->Text->text(), "Drag To Aim");
  EXPECT_TRUE(world.log.Texts(LogType::Error).empty());
}

TEST(TutorialTest, PlayIsRefusedWhileAHintShowsAndItsCompletionNeverRuns) {
  TutorialWorld world;
  world.Step();
  world.controller->Play(TutorialType::Tap, world.Note("tap"), "Tap To Start", 1.0f);
  // Refused while the tap hint is active: it returns false, logs one error and leaves the drag
  // hint hidden.
  EXPECT_FALSE(world.controller->Play(TutorialType::Drag, world.Note("drag"), "Drag To Aim", 1.0f));
  EXPECT_EQ(world.log.Texts(LogType::Error),
            (std::vector<std::string>{"There is a tutorial which is currently running!"}));
  EXPECT_FALSE(TutorialWorld::Shown(*world.drag));

  world.finger.Tap({540, 1170});
  // A real drag after the tap hint is gone. It would complete the drag hint if the refused call
  // had been queued or had left it listening.
  world.finger.Drag({540, 1170}, {900, 1800}, 6);
  world.Run(1.0);
  EXPECT_EQ(world.journal, (std::vector<std::string>{"tap"}));
}

TEST(TutorialTest, PlayIsRefusedForAnUnmappedTypeAndWithoutAnInputController) {
  {
    TutorialWorld world;
    // Takes out the mapping while the swipe hint itself still exists, so the refusal comes from
    // the map.
    world.controller->Tutorials().Remove(TutorialType::Swipe);
    EXPECT_FALSE(world.controller->Play(TutorialType::Swipe, nullptr, "Swipe To Add Curve", 1.0f));
    EXPECT_EQ(world.log.Texts(LogType::Error),
              (std::vector<std::string>{"There is not a tutorial with type: type"}));
    EXPECT_EQ(world.controller->ActiveTutorial(), nullptr);
  }
  {
    // No one could obey the hint: it is not shown, so the caller can go on without it.
    TutorialWorld world(false);
    // The type is mapped here, so the missing input is what makes Play fail. It must leave nothing
    // active, or later calls would be refused too.
    EXPECT_FALSE(world.controller->Play(TutorialType::Tap, nullptr, "Tap To Start", 1.0f));
    EXPECT_FALSE(TutorialWorld::Shown(*world.tap));
    EXPECT_EQ(world.controller->ActiveTutorial(), nullptr);
    EXPECT_EQ(world.log.Count(LogType::Error), 1);
  }
}

TEST(TutorialTest, StoppingHidesTheShowingHintOnTheNextFrameAndRunsItsCompletion) {
  TutorialWorld world;
  world.Step();
  // With nothing showing, this only logs a warning. The count at the end is still 1, so the
  // second, valid stop adds none.
  world.controller->StopActiveTutorial();
  EXPECT_EQ(world.log.Texts(LogType::Warning),
            (std::vector<std::string>{"There is not an active tutorial!"}));

  world.controller->Play(TutorialType::Drag, world.Note("drag"), "Drag To Aim", 1.0f);
  world.Run(0.5);
  // The stop only marks the hint. It is still visible right after the call, and hiding and
  // completion follow in the next frame, as they do after a gesture.
  world.controller->StopActiveTutorial();
  EXPECT_TRUE(TutorialWorld::Shown(*world.drag));
  world.Step();
  EXPECT_FALSE(TutorialWorld::Shown(*world.drag));
  EXPECT_EQ(world.journal, (std::vector<std::string>{"drag"}));
  EXPECT_EQ(world.controller->ActiveTutorial(), nullptr);
  EXPECT_EQ(world.log.Count(LogType::Warning), 1);
}

TEST(TutorialTest, AnEmptyTextKeepsTheTextOfTheHintsLastUse) {
  TutorialWorld world;
  world.Step();
  world.controller->Play(TutorialType::Tap, nullptr, "Tap To Start", 1.0f);
  world.controller->StopActiveTutorial();
  // Needed before playing again: until this frame has run, the stopped hint is still active and
  // Play would refuse.
  world.Step();
  world.controller->Play(TutorialType::Tap, nullptr, "", 1.0f);
  EXPECT_EQ(world.tap->Text->text(), "Tap To Start");
}

TEST(TutorialTest, TheDragHandFollowsItsPathInOneSecondUntilADragBegins) {
  TutorialWorld world;
  world.Step();
  // A multiplier of 3 is passed on purpose, to show that it does not shorten the one-second pass.
  world.controller->Play(TutorialType::Drag, world.Note("drag"), "Drag To Aim", 3.0f);
  const Vector3 from = world.dragFrom->Position();
  const Vector3 to = world.dragTo->Position();
  const auto along = [&](float t) { return Vector3::Lerp(from, to, t); };
  // Half a unit is tight: the path is about 894 units long, so the hand covers about 45 in a
  // frame, and being one frame off would fail.
  const auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 0.5f; };
  // The hand is put on the start of the path by Play itself, before a frame has run.
  EXPECT_EQ(world.drag->HandImage->Position(), from);
  // Whatever the multiplier, one pass takes one second, then it starts over.
  world.Run(0.5);
  EXPECT_TRUE(near(world.drag->HandImage->Position(), along(0.5f))) << world.drag->HandImage->Position();
  // 1.25 s in all, a quarter into the second pass, at (400, 800). A hand moving back and forth
  // would be at three quarters instead.
  world.Run(0.75);
  EXPECT_TRUE(near(world.drag->HandImage->Position(), along(0.25f))) << world.drag->HandImage->Position();

  // A tap is not a drag; a drag that passes the thresholds is, on the frame after it begins.
  world.finger.Tap({540, 1170});
  world.Step(2);
  EXPECT_TRUE(TutorialWorld::Shown(*world.drag));
  world.finger.Down({540, 1170});
  // The finger moves 80 units upwards while down, which is enough to count as a drag.
  world.finger.Move({540, 1250});
  world.Step(2);
  EXPECT_TRUE(world.drag->IsClicked());
  // The hint has noticed the drag by now; this further frame lets it hide and run its completion.
  world.Step();
  EXPECT_FALSE(TutorialWorld::Shown(*world.drag));
  EXPECT_EQ(world.journal, (std::vector<std::string>{"drag"}));
}

TEST(TutorialTest, TheHoldHandPressesThenTheCircleGrowsThenBothLetGoAndItRepeats) {
  TutorialWorld world;
  world.Step();
  world.controller->Play(TutorialType::Hold, world.Note("hold"), "Hold", 1.0f);
  // Read the scale anew on each call, so the same lambdas serve the whole timeline below.
  const auto hand = [&] { return world.hold->HandImage->LocalScale().x; };
  const auto circle = [&] { return world.hold->holdPoint->LocalScale().x; };
  // First phase, 0.9 s: the hand shrinks to 0.9 while the circle waits at 1. In the next 0.9 s the
  // circle grows to 1.5.
  world.Run(0.9);
  EXPECT_NEAR(hand(), 0.9f, 1e-4f);
  EXPECT_NEAR(circle(), 1.0f, 1e-4f);
  world.Run(0.9);
  EXPECT_NEAR(circle(), 1.5f, 1e-4f);
  // Half a second's pause, then both let go together over 0.6 s.
  world.Run(0.5);
  EXPECT_NEAR(hand(), 0.9f, 1e-4f);
  EXPECT_NEAR(circle(), 1.5f, 1e-4f);
  // Halfway through the 0.6 s release: the hand is halfway from 0.9 to 1, and the circle halfway
  // from 1.5 to 1.
  world.Run(0.3);
  EXPECT_NEAR(hand(), 0.95f, 1e-4f);
  EXPECT_NEAR(circle(), 1.25f, 1e-4f);
  world.Run(0.3);
  EXPECT_NEAR(hand(), 1.0f, 1e-4f);
  EXPECT_NEAR(circle(), 1.0f, 1e-4f);
  // The sequence starts over: 2.9 s a round.
  world.Run(0.45);
  EXPECT_NEAR(hand(), 0.95f, 1e-4f);

  // Pressed in the middle of a stroke: the hand returns to full size within the press, while
  // hiding and completion are checked one frame later.
  world.finger.Down({540, 1170});
  EXPECT_EQ(TutorialWorld::HandScale(*world.hold), Vector3::One());
  world.Step();
  EXPECT_FALSE(TutorialWorld::Shown(*world.hold));
  EXPECT_EQ(world.journal, (std::vector<std::string>{"hold"}));
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Tutorials
