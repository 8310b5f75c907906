#include "app/scene/TutorialHints.h"

#include <string>
#include <vector>

#include "app/scene/SceneStyle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorials/DragTutorial.h"
#include "game/tutorials/HoldTutorial.h"
#include "game/tutorials/TapTutorial.h"

namespace App {

namespace {

using namespace CpiTemplate::Game::Scripts::Tutorials;
using Engine::Vector2;

Engine::RectTransform& Rect(Engine::GameObject& object) {
  return static_cast<Engine::RectTransform&>(object.transform());
}

Engine::GameObject& FullScreen(Engine::Scene& scene, const std::string& name, Engine::Transform& parent) {
  Engine::GameObject& object = scene.CreateGameObjectWith<Engine::RectTransform>(name, &parent);
  Engine::RectTransform& rect = Rect(object);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  return object;
}

// A rectangle of `size` canvas units centred on the anchor (a fraction of the screen).
Engine::GameObject& Anchored(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                             Vector2 anchor, Vector2 size) {
  Engine::GameObject& object = scene.CreateGameObjectWith<Engine::RectTransform>(name, &parent);
  Engine::RectTransform& rect = Rect(object);
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  return object;
}

template <class T>
T& Hint(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Vector2 handAt) {
  Engine::GameObject& object = FullScreen(scene, name, parent);
  T& hint = object.AddComponent<T>();

  Engine::GameObject& hand = Anchored(scene, "Hand", object.transform(), handAt, {170, 170});
  Engine::Image& handImage = hand.AddComponent<Engine::Image>();
  handImage.SetSprite("hint_hand");
  handImage.SetColor(SceneStyle::HintHandColor);
  handImage.SetPreserveAspect(true);
  handImage.SetRaycastTarget(false);
  hint.HandImage = &Rect(hand);

  Engine::GameObject& label = Anchored(scene, "Text", object.transform(), {0.5f, 0.2f}, {900, 120});
  Engine::Text& text = label.AddComponent<Engine::Text>();
  text.SetFontSize(72.0f);
  text.SetBold(true);
  text.SetAlignment(Engine::TextAlignment::MiddleCenter);
  text.SetColor(SceneStyle::HintTextColor);
  text.SetRaycastTarget(false);
  hint.Text = &text;

  object.SetActive(false);
  return hint;
}

std::vector<Engine::Ref<Engine::Transform>> Path(Engine::Scene& scene, Engine::Transform& parent,
                                                 const std::vector<Vector2>& anchors) {
  std::vector<Engine::Ref<Engine::Transform>> points;
  int i = 0;
  for (Vector2 anchor : anchors) {
    points.emplace_back(
        &Anchored(scene, "PathPoint" + std::to_string(i++), parent, anchor, {0, 0}).transform());
  }
  return points;
}

}  // namespace

TutorialController& TutorialHints::Build(Engine::Scene& scene, Engine::Transform& canvas) {
  Engine::GameObject& root = FullScreen(scene, "Tutorials", canvas);
  TutorialController& controller = root.AddComponent<TutorialController>();

  TapTutorial& tap = Hint<TapTutorial>(scene, "TapHint", root.transform(), {0.5f, 0.33f});

  DragTutorial& drag = Hint<DragTutorial>(scene, "DragHint", root.transform(), {0.5f, 0.4f});
  drag.SetPathTransforms(Path(scene, drag.transform(), {{0.5f, 0.4f}, {0.5f, 0.26f}}));

  HoldTutorial& hold = Hint<HoldTutorial>(scene, "HoldHint", root.transform(), {0.5f, 0.33f});
  Engine::GameObject& point = Anchored(scene, "HoldPoint", hold.transform(), {0.5f, 0.33f}, {220, 220});
  point.transform().SetSiblingIndex(0);  // under the hand
  Engine::Image& circle = point.AddComponent<Engine::Image>();
  circle.SetSprite("hint_circle");
  circle.SetColor(SceneStyle::HoldPointColor);
  circle.SetRaycastTarget(false);
  hold.holdPoint = &Rect(point);

  DragTutorial& swipe = Hint<DragTutorial>(scene, "SwipeHint", root.transform(), {0.35f, 0.3f});
  swipe.SetPathTransforms(Path(scene, swipe.transform(), {{0.35f, 0.3f}, {0.65f, 0.3f}, {0.35f, 0.3f}}));

  controller.Tutorials().Add(TutorialType::Tap, &tap);
  controller.Tutorials().Add(TutorialType::Drag, &drag);
  controller.Tutorials().Add(TutorialType::Hold, &hold);
  controller.Tutorials().Add(TutorialType::Swipe, &swipe);
  return controller;
}

}  // namespace App
