#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene3d/Material.h"

namespace CpiTemplate::Game::Scripts::Levels {

// The root component of a level template: announces the level's life through static events shared
// by every level (each subscriber unsubscribes itself), applies its sky, and reports the outcome
// one `delayTime` of real time after the win or loss.
class LevelBehaviour : public Engine::Behaviour {
 public:
  static inline Engine::Event<> Loaded;
  static inline Engine::Event<> Started;
  static inline Engine::Event<bool> Completed;
  static inline Engine::Event<> Disposing;

  // Template data: the sky applied when the level starts (null: the engine's default sky).
  const std::shared_ptr<Engine::Material>& Skybox() const { return _skybox; }
  void SetSkybox(std::shared_ptr<Engine::Material> skybox) { _skybox = std::move(skybox); }

  // Raises Loaded, then Started, applies the sky, then calls onInitialized (if given).
  void Initialize(const std::function<void()>& onInitialized);
  // Raises Disposing; the caller destroys the level object afterwards.
  void Dispose();
  // A win launches the confetti at once; either way Completed(isSuccess) is raised delayTime seconds
  // of real time later (also at time scale 0), from the persistent routine host, so it comes even if
  // the level is gone by then. The first outcome stands: a later call is logged and ignored.
  void Complete(bool isSuccess, float delayTime);
  bool OutcomeDecided() const { return _outcomeDecided; }
  void CompleteLevel(bool isSuccess, float delayTime) { Complete(isSuccess, delayTime); }

 private:
  std::shared_ptr<Engine::Material> _skybox;
  bool _outcomeDecided = false;
  bool _won = false;
};

}  // namespace CpiTemplate::Game::Scripts::Levels
