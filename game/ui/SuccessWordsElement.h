#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Game::Scripts::Views::Elements {

// A praise word that pops up, holds for a second and shrinks away. The word object (the label's own
// object) is hidden until a word is shot.
class SuccessWordsElement : public Engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr float PopSeconds = 0.5f;
  static constexpr float HoldSeconds = 1.0f;

  // Picks one of the words uniformly and plays it; onStartAction runs when the pop begins,
  // onCompleteAction once the word has shrunk away (then the word object is hidden). A new word cuts
  // the previous one short, whose completion then never runs.
  void ShootRandomWord(Callback onStartAction, Callback onCompleteAction);

  Engine::Text* SuccessWord() const { return _successWord.Get(); }
  void SetSuccessWord(Engine::Text* text) { _successWord = text; }
  const std::vector<std::string>& SuccessWords() const { return _successWords; }

 protected:
  void Start() override;

 private:
  Engine::Ref<Engine::Text> _successWord;
  std::vector<std::string> _successWords{"Great", "Excellent", "Perfect", "Amazing", "VeryGood"};
  Engine::Tween _successWordTween;
};

}  // namespace Game::Scripts::Views::Elements
