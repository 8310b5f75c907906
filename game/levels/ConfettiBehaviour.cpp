#include "game/levels/ConfettiBehaviour.h"

#include "engine/core/StaticFacades.h"
#include "engine/routine/Wait.h"

namespace CpiTemplate::Game::Scripts::Levels {

void ConfettiBehaviour::Launch() {
  if (LaunchBegin.HasSubscribers()) LaunchBegin.Raise();
}

void ConfettiBehaviour::OnEnable() {
  // The connection is dropped in OnDisable, before this object can go away.
  _launchBegin = LaunchBegin.Subscribe([this] { OnLaunchBegin(); });
}

void ConfettiBehaviour::OnDisable() {
  _launchBegin.Disconnect();
}

void ConfettiBehaviour::OnLaunchBegin() {
  if (_confettiRoutine.IsRunning()) StopCoroutine(_confettiRoutine);
  _confettiRoutine = StartCoroutine(LaunchRoutine().Named("ConfettiBehaviour.LaunchRoutine"));
}

Engine::Routine ConfettiBehaviour::LaunchRoutine() {
  // A copy: the batches may be replaced while the sequence runs.
  const std::vector<ConfettiBatch> batches = _batches;
  for (const ConfettiBatch& batch : batches) {
    if (batch.Delay > MinimumDelay) co_yield Engine::Wait::Seconds(batch.Delay);
    for (const Engine::Ref<Engine::ParticleSystem>& confetti : batch.Confettis) {
      if (!confetti) continue;
      confetti->Stop();
      confetti->Clear();
      confetti->Play();
    }
  }
  if (_delayAfterSequence > MinimumDelay) co_yield Engine::Wait::Seconds(_delayAfterSequence);
  if (LaunchEnd.HasSubscribers()) LaunchEnd.Raise();
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar confettiBehaviourRegistrar("ConfettiBehaviour", [] {
  ConfettiBehaviour::LaunchBegin.Clear();
  ConfettiBehaviour::LaunchEnd.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Levels
