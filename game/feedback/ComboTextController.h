#pragma once

#include <optional>
#include <utility>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/feedback/ComboTextDictionary.h"
#include "game/ui/ComboTextElement.h"
#include "utils/SingletonBehaviour.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

// Counts consecutive hits of the punch and shows the combo once it reaches the smallest count in the
// dictionary. The combo ends after ComboEndDuration seconds of real time without a hit. While active
// it counts every enemy the punch hits.
class ComboTextController : public ZelkoUtils::SingletonBehaviour<ComboTextController> {
 public:
  using ComboTextElement = ::Game::Scripts::Views::Elements::ComboTextElement;

  // One more hit. Below the smallest key (or with an empty dictionary) the count grows and nothing
  // shows; otherwise the entry of this count, or of the largest key when this count has none, shows.
  void Combooo();
  // The combo is over: the count drops to 0 and the label hides.
  void ResetCombo();
  int CurrentComboCount() const { return _comboCount; }

  float ComboEndDuration() const { return _comboEndDuration; }
  void SetComboEndDuration(float seconds) { _comboEndDuration = seconds; }
  ComboTextElement* ComboText() const { return _comboTextElement.Get(); }
  void SetComboTextElement(ComboTextElement* element) { _comboTextElement = element; }
  const Models::ComboTextDictionary& ComboTexts() const { return _comboTextDictionary; }
  void SetComboTextDictionary(Models::ComboTextDictionary dictionary) {
    _comboTextDictionary = std::move(dictionary);
  }

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The entry for the count, or nothing below the smallest key.
  std::optional<Models::ComboTextData> EntryFor(int comboCount) const;

  float _comboEndDuration = 2.0f;
  Engine::Ref<ComboTextElement> _comboTextElement;
  Models::ComboTextDictionary _comboTextDictionary;
  Engine::Tween _timer;
  int _comboCount = 0;
  Engine::Connection _enemyHit;
  Engine::Connection _levelStarted;
};

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
