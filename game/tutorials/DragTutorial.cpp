#include "game/tutorials/DragTutorial.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "game/input/InputController.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void DragTutorial::Animate(Action onComplete, const std::string& text, float) {
  Engine::RectTransform* hand = HandImage.Get();
  if (hand && !_pathTransforms.empty() && _pathTransforms.front())
    hand->SetPosition(_pathTransforms.front()->Position());
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  Engine::Ref<DragTutorial> self(this);
  if (InputControllerExists()) {
    _dragBegin = InputController::DragBegin.Subscribe([self](Engine::Vector3) {
      if (self) self->OnDragBegin();
    });
  }
  // The path is walked in screen positions: a rotation or a resized window moves its points, so the
  // hand starts over on the path where it now lies.
  _screenChanged = Engine::Screen::Changed.Subscribe([self] {
    if (self) self->StartPath();
  });
  StartPath();
}

void DragTutorial::StartPath() {
  Engine::RectTransform* hand = HandImage.Get();
  if (!hand) return;
  std::vector<Engine::Vector3> points;
  for (const Engine::Ref<Engine::Transform>& point : _pathTransforms) {
    if (point) points.push_back(point->Position());
  }
  if (points.empty()) return;
  _path.Kill();
  hand->SetPosition(points.front());
  // The path's speed is fixed: one pass in a second whatever the multiplier.
  _path = Engine::Tweens::Path(*hand, std::move(points), 1.0f)
              .SetEase(Engine::Ease::Linear)
              .SetLoops(-1, Engine::LoopType::Restart);
}

void DragTutorial::OnDragBegin() {
  _dragBegin.Disconnect();
  _screenChanged.Disconnect();
  OnFinish();
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
