/*
 * Builds the hint objects under one full-screen root and registers each with the
 * TutorialController by its TutorialType. The Hint template makes the shared part, and Build then
 * adds what a kind needs: path points for the two DragTutorials, a circle for the HoldTutorial.
 * The controller is handed pointers to components that live on the scene's objects.
 */
#include "app/scene/TutorialHints.h"

#include <string>
#include <vector>

#include "app/scene/SceneStyle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/tutorials/DragTutorial.h"
#include "game/tutorials/HoldTutorial.h"
#include "game/tutorials/TapTutorial.h"

namespace App {

namespace {

using namespace CpiTemplate::Game::Scripts::Tutorials;
using Engine::UiBuilder;
using Engine::Vector2;

// T must have HandImage and Text members that take pointers to the new elements. handAt is the
// hand's anchor as a fraction of the screen, so {0.5, 0.33} is centred, a third of the way up.
template <class T>
T& Hint(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Vector2 handAt) {
  Engine::RectTransform& rect = UiBuilder::FullScreen(scene, name, &parent);
  T& hint = rect.gameObject().AddComponent<T>();

  Engine::RectTransform& hand = UiBuilder::Element(scene, "Hand", &rect, {170, 170}, {0, 0}, handAt);
  UiBuilder::Picture(hand, SceneStyle::HintHandColor, "hint_hand").SetPreserveAspect(true);
  hint.HandImage = &hand;

  // Under the level's title, clear of the upgrade cards at the bottom on every screen shape.
  Engine::RectTransform& textRect =
      UiBuilder::Element(scene, "Text", &rect, {900, 130}, {0, TutorialHints::TextFromTop}, {0.5f, 1.0f});
  Engine::Text& text = UiBuilder::Label(textRect, 72.0f, SceneStyle::HintTextColor);
  text.SetWordWrap(true);  // a long hint takes a second line
  hint.Text = &text;

  rect.gameObject().SetActive(false);
  return hint;
}

// Makes one zero-sized element per anchor, so the points follow the screen's shape instead of
// holding fixed positions. The order of the anchors is the order of the path.
std::vector<Engine::Ref<Engine::Transform>> Path(Engine::Scene& scene, Engine::Transform& parent,
                                                 const std::vector<Vector2>& anchors) {
  std::vector<Engine::Ref<Engine::Transform>> points;
  int i = 0;
  for (Vector2 anchor : anchors) {
    points.emplace_back(
        &UiBuilder::Element(scene, "PathPoint" + std::to_string(i++), &parent, {0, 0}, {0, 0}, anchor));
  }
  return points;
}

}  // namespace

TutorialController& TutorialHints::Build(Engine::Scene& scene, Engine::Transform& canvas) {
  Engine::RectTransform& root = UiBuilder::FullScreen(scene, "Tutorials", &canvas);
  TutorialController& controller = root.gameObject().AddComponent<TutorialController>();

  TapTutorial& tap = Hint<TapTutorial>(scene, "TapHint", root, {0.5f, 0.33f});

  DragTutorial& drag = Hint<DragTutorial>(scene, "DragHint", root, {0.5f, 0.4f});
  // The path starts at the hand's own anchor and drops from 0.4 to 0.26 of the height.
  drag.SetPathTransforms(Path(scene, drag.transform(), {{0.5f, 0.4f}, {0.5f, 0.26f}}));

  HoldTutorial& hold = Hint<HoldTutorial>(scene, "HoldHint", root, {0.5f, 0.33f});
  Engine::RectTransform& point =
      UiBuilder::Element(scene, "HoldPoint", &hold.transform(), {220, 220}, {0, 0}, {0.5f, 0.33f});
  // The circle is created after Hint's hand and text, so without this move it would come last
  // among its siblings.
  point.SetSiblingIndex(0);  // under the hand
  UiBuilder::Picture(point, SceneStyle::HoldPointColor, "hint_circle");
  hold.holdPoint = &point;

  DragTutorial& swipe = Hint<DragTutorial>(scene, "SwipeHint", root, {0.35f, 0.3f});
  // Out and back at one height, from 0.35 of the width to 0.65 and back, so the path ends where it
  // began.
  swipe.SetPathTransforms(Path(scene, swipe.transform(), {{0.35f, 0.3f}, {0.65f, 0.3f}, {0.35f, 0.3f}}));

  controller.Tutorials().Add(TutorialType::Tap, &tap);
  controller.Tutorials().Add(TutorialType::Drag, &drag);
  controller.Tutorials().Add(TutorialType::Hold, &hold);
  controller.Tutorials().Add(TutorialType::Swipe, &swipe);
  return controller;
}

}  // namespace App
