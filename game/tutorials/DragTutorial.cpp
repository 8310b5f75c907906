#include "game/tutorials/DragTutorial.h"

#include "engine/tween/Tweens.h"
#include "game/input/InputController.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void DragTutorial::Animate(Action onComplete, const std::string& text, float) {
  std::vector<Engine::Vector3> points;
  for (const Engine::Ref<Engine::Transform>& point : _pathTransforms) {
    if (point) points.push_back(point->Position());
  }
  Engine::RectTransform* hand = HandImage.Get();
  if (hand && !points.empty()) hand->SetPosition(points.front());
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  if (InputControllerExists()) {
    Engine::Ref<DragTutorial> self(this);
    _dragBegin = InputController::DragBegin.Subscribe([self](Engine::Vector3) {
      if (self) self->OnDragBegin();
    });
  }
  // The path's speed is fixed: one pass in a second whatever the multiplier.
  if (hand && !points.empty()) {
    Engine::Tweens::Path(*hand, std::move(points), 1.0f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart);
  }
}

void DragTutorial::OnDragBegin() {
  _dragBegin.Disconnect();
  OnFinish();
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
