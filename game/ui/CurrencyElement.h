#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "game/ui/CoinBarPos.h"
#include "game/ui/ScientificNumberAnimator.h"
#include "game/ui/numbers/ScientificFloat.h"

namespace Game::Scripts::Views::Elements {

// The money counter of the game screens. While active it follows the profile's money, rolling the label
// to each new amount over half a second; it shakes when the player cannot afford something and can slide
// its coin bar to either side. Each activation starts a fresh counter at the current money.
class CurrencyElement : public Engine::Behaviour {
 public:
  using ScientificFloat = Quenzo::FloatingPoint::ScientificFloat;

  static constexpr float RollSeconds = 0.5f;

  // Shows `money` at once on a new counter.
  void InitializeValue(const ScientificFloat& money);
  // Rolls the label from what it shows to `money`; ignored while the element is inactive.
  void UpdateValue(const ScientificFloat& money);
  // Swings the coin container about Z between +5 and -5 degrees three times, from rest to rest.
  void ShakeElement();
  // Slide the coin container 300 units left (right) once, then settle it on the left (right) parent.
  void TweenLeftCoinView();
  void TweenRightCoinView();

  Engine::Text* CurrencyText() const { return _currencyText.Get(); }
  void SetCurrencyText(Engine::Text* text) { _currencyText = text; }
  Engine::Transform* CoinContainer() const { return _coinContainer.Get(); }
  void SetCoinContainer(Engine::Transform* container) { _coinContainer = container; }
  Engine::Transform* TweenLeftParent() const { return _tweenLeftParent.Get(); }
  void SetTweenLeftParent(Engine::Transform* parent) { _tweenLeftParent = parent; }
  Engine::Transform* TweenRightParent() const { return _tweenRightParent.Get(); }
  void SetTweenRightParent(Engine::Transform* parent) { _tweenRightParent = parent; }
  CoinBarPos CoinBarPosition() const { return _coinBarPos; }
  // The running counter (null before the first activation).
  Quenzo::FloatingPoint::ScientificNumberAnimator* Animator() const { return _animator.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Slide(CoinBarPos side, float offset, Engine::Ease ease, Engine::Ref<Engine::Transform> settleAt);

  Engine::Ref<Engine::Text> _currencyText;
  Engine::Ref<Engine::Transform> _coinContainer;
  Engine::Ref<Engine::Transform> _tweenLeftParent;
  Engine::Ref<Engine::Transform> _tweenRightParent;
  CoinBarPos _coinBarPos = CoinBarPos::None;
  std::unique_ptr<Quenzo::FloatingPoint::ScientificNumberAnimator> _animator;
  Engine::Connection _loaded;
  Engine::Connection _moneyUpdated;
  Engine::Connection _insufficientFund;
};

}  // namespace Game::Scripts::Views::Elements
