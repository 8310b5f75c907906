#include "game/feedback/ComboTextController.h"

#include <algorithm>
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/levels/LevelBehaviour.h"
#include "game/punch/PunchBehaviour.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

void ComboTextController::OnAwake() {
  ResetCombo();
}

void ComboTextController::OnEnable() {
  Engine::Ref<ComboTextController> self(this);
  _enemyHit = Player::PunchBehaviour::EnemyHit.Subscribe([self](auto*, Engine::Vector3, float) {
    if (self) self->Combooo();
  });
  // A hit at one level's end must not carry into the next.
  _levelStarted = Levels::LevelBehaviour::Started.Subscribe([self] {
    if (self) self->ResetCombo();
  });
}

void ComboTextController::OnDisable() {
  _enemyHit.Disconnect();
  _levelStarted.Disconnect();
}

std::optional<Models::ComboTextData> ComboTextController::EntryFor(int comboCount) const {
  const std::vector<int> keys = _comboTextDictionary.Keys();
  // An empty dictionary has no smallest key: hits are counted and nothing shows.
  if (keys.empty()) return std::nullopt;
  if (comboCount < *std::min_element(keys.begin(), keys.end())) return std::nullopt;
  if (auto exact = _comboTextDictionary.TryGetValue(comboCount)) return exact;
  return _comboTextDictionary[*std::max_element(keys.begin(), keys.end())];
}

void ComboTextController::Combooo() {
  ++_comboCount;
  // The combo lives from its first hit: hits far apart never add up, shown or not.
  _timer.Kill();
  Engine::Ref<ComboTextController> self(this);
  _timer = Engine::Tweens::DelayedCall(
      _comboEndDuration,
      [self] {
        if (!self) return;
        self->_timer = Engine::Tween();
        self->ResetCombo();
      },
      /*ignoreTimeScale=*/true);

  const std::optional<Models::ComboTextData> entry = EntryFor(_comboCount);
  if (!entry) return;
  ComboTextElement* element = _comboTextElement.Get();
  if (!element) return;
  element->SetTextData(*entry, _comboCount);
  element->AnimateContinuousCombo();
}

void ComboTextController::ResetCombo() {
  // A pending end would otherwise cut the next combo short.
  _timer.Kill();
  _comboCount = 0;
  if (ComboTextElement* element = _comboTextElement.Get()) element->Toggle(false);
}

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
