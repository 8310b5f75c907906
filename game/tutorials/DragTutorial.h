#pragma once

#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/tutorials/TutorialBase.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// "Drag": the hand slides along the path points, over and over, until the first drag begins.
class DragTutorial : public TutorialBase {
 public:
  // Scene data: the points of the drag path, in order.
  void SetPathTransforms(std::vector<Engine::Ref<Engine::Transform>> points) {
    _pathTransforms = std::move(points);
  }

  void Animate(Action onComplete, const std::string& text, float speedMultiplier) override;
  bool CanBeObeyed() const override { return InputControllerExists(); }

 protected:
  void OnDisable() override {
    _dragBegin.Disconnect();
    _screenChanged.Disconnect();
  }

 private:
  void OnDragBegin();
  void StartPath();

  std::vector<Engine::Ref<Engine::Transform>> _pathTransforms;
  Engine::Connection _dragBegin;
  Engine::Connection _screenChanged;
  Engine::Tween _path;
};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
