#include "game/levels/LevelBehaviour.h"

#include <string>

#include "coroutine/CoroutineController.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"
#include "engine/scene3d/RenderSettings.h"
#include "game/levels/ConfettiBehaviour.h"
#include "game/sound/GameSound.h"

namespace CpiTemplate::Game::Scripts::Levels {

void LevelBehaviour::Initialize(const std::function<void()>& onInitialized) {
  if (Loaded.HasSubscribers()) Loaded.Raise();
  if (Started.HasSubscribers()) Started.Raise();
  Engine::RenderSettings::SetSkybox(_skybox);
  if (onInitialized) onInitialized();
}

void LevelBehaviour::Dispose() {
  if (Disposing.HasSubscribers()) Disposing.Raise();
}

void LevelBehaviour::Complete(bool isSuccess, float delayTime) {
  // The killer of the player may be the last enemy alive, whose death would then win the lost level.
  if (_outcomeDecided) {
    Engine::Debug::LogWarning(std::string("LevelBehaviour: the level is already ") + (_won ? "won" : "lost") +
                              "; a later " + (isSuccess ? "win" : "loss") + " is ignored");
    return;
  }
  _outcomeDecided = true;
  _won = isSuccess;
  if (isSuccess) ConfettiBehaviour::Launch();
  Sound::GameSound::Play(isSuccess ? Sound::GameSound::Win : Sound::GameSound::Lose);
  // The raise touches only static state, so it may outlive this level.
  ZelkoCoroutine::CoroutineController::DoAfterGivenTime(
      delayTime,
      [isSuccess] {
        if (Completed.HasSubscribers()) Completed.Raise(isSuccess);
      },
      std::nullopt, false, true);
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar levelBehaviourRegistrar("LevelBehaviour", [] {
  LevelBehaviour::Loaded.Clear();
  LevelBehaviour::Started.Clear();
  LevelBehaviour::Completed.Clear();
  LevelBehaviour::Disposing.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Levels
