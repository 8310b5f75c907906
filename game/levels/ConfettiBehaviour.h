#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/levels/ConfettiBatch.h"

namespace CpiTemplate::Game::Scripts::Levels {

// Plays the win's confetti, batch after batch, when LaunchBegin is raised; listens only while active.
class ConfettiBehaviour : public Engine::Behaviour {
 public:
  static inline Engine::Event<> LaunchBegin;
  // Raised when a sequence has played to its end.
  static inline Engine::Event<> LaunchEnd;

  // Raises LaunchBegin (if anyone listens).
  static void Launch();
  // An active confetti object is listening.
  static bool SceneHasConfetti() { return LaunchBegin.HasSubscribers(); }

  // Template data.
  const std::vector<ConfettiBatch>& Batches() const { return _batches; }
  void SetBatches(std::vector<ConfettiBatch> batches) { _batches = std::move(batches); }
  float DelayAfterSequence() const { return _delayAfterSequence; }
  void SetDelayAfterSequence(float seconds) { _delayAfterSequence = seconds; }

  bool IsLaunching() const { return _confettiRoutine.IsRunning(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Waits of 0.01 s or less are skipped outright, not even a frame.
  static constexpr float MinimumDelay = 0.01f;

  void OnLaunchBegin();
  Engine::Routine LaunchRoutine();

  std::vector<ConfettiBatch> _batches;
  float _delayAfterSequence = 0.0f;
  Engine::RoutineHandle _confettiRoutine;
  Engine::Connection _launchBegin;
};

}  // namespace CpiTemplate::Game::Scripts::Levels
