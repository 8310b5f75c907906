/*
 * Detaches a dead enemy's ground mark from it and lets the mark remove itself. Activate moves it
 * under the level, then schedules the stay, the fade and the destruction as a chain of tween
 * callbacks. Showing the coins comes after that and is optional, while LateUpdate holds the
 * rotation until the end.
 */
#include "game/enemies/EnemySplashBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/math/Quaternion.h"
#include "engine/scene3d/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/controllers/InGameController.h"
#include "game/enemies/EnemyBehaviour.h"

namespace CpiTemplate::Game::Scripts::Enemies {

void EnemySplashBehaviour::Activate(int difficulty) {
  gameObject().SetActive(true);
  // Under the level's root it outlives the enemy and still goes with the level.
  Engine::Transform* levelRoot = nullptr;
  if (auto* game = Controllers::InGameController::Instance()) {
    if (auto* level = game->CurrentLevel()) levelRoot = &level->transform();
  }
  transform().SetParent(levelRoot, true);
  KeepFlat();

  Engine::Ref<EnemySplashBehaviour> me(this);
  Engine::Tweens::DelayedCall(
      StayTime,
      [me] {
        if (!me) return;
        Engine::Renderer* renderer = me->GetRenderer();
        std::shared_ptr<Engine::Material> material = renderer ? renderer->Material() : nullptr;
        if (!material) {
          Engine::Destroy(me->gameObject());
          return;
        }
        // The callback holds the material, so the tween never outlives what it fades.
        Engine::Tweens::Fade(*material, 0.0f, FadeDuration).OnComplete([me, material] {
          if (me) Engine::Destroy(me->gameObject());
        });
      },
      true)
      .SetTarget(*this);

  // The timer above is already set, so an explosion without coins fades like any other mark; this
  // return skips only the coins.
  if (difficulty == NoCoins) {
    if (_coinText) _coinText->gameObject().SetActive(false);
    return;
  }
  if (_coinParticle) {
    _coinParticle->Play();
    _coinParticle->Emit(CoinBurst);
  }
  if (_coinText) _coinText->SetText("+" + std::to_string(EnemyBehaviour::Income()));
}

// Not cached: an unset _renderer is searched for on each call.
Engine::Renderer* EnemySplashBehaviour::GetRenderer() const {
  if (_renderer) return _renderer.Get();
  return GetComponentInChildren<Engine::Renderer>(true);
}

void EnemySplashBehaviour::LateUpdate() {
  KeepFlat();
}

void EnemySplashBehaviour::KeepFlat() {
  // A world rotation, written again on each late update so that a turning parent cannot leave the
  // mark tilted.
  transform().SetRotation(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

}  // namespace CpiTemplate::Game::Scripts::Enemies
