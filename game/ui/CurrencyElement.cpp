/*
 * Keeps a money label in step with the bound profile and animates the coin container. Enabling
 * builds a new number animator at the current money and subscribes to the profile's events, which
 * then restart the counter, roll it or shake the container; disabling drops the subscriptions.
 * Both slide directions share Slide, which remembers the last side.
 */
#include "game/ui/CurrencyElement.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/ui/EconomyProfile.h"

namespace Game::Scripts::Views::Elements {
namespace {

using CpiTemplate::Game::Scripts::Models::EconomyProfile;

// A null event gives an empty connection, so an event the profile left unset is simply not heard.
Engine::Connection SubscribeTo(Engine::Event<>* event, Engine::Event<>::Handler handler) {
  return event ? event->Subscribe(std::move(handler)) : Engine::Connection();
}

}  // namespace

void CurrencyElement::OnEnable() {
  InitializeValue(EconomyProfile::CurrentMoney());
  // The event pointers are read once per activation, so a profile bound later is heard only after
  // the next enable.
  const EconomyProfile& profile = EconomyProfile::Current();
  Engine::Ref<CurrencyElement> self(this);
  _loaded = SubscribeTo(profile.LevelLoaded, [self] {
    if (self) self->InitializeValue(EconomyProfile::CurrentMoney());
  });
  _moneyUpdated = SubscribeTo(profile.MoneyUpdated, [self] {
    if (self) self->UpdateValue(EconomyProfile::CurrentMoney());
  });
  _insufficientFund = SubscribeTo(profile.InsufficientFundOccured, [self] {
    if (self) self->ShakeElement();
  });
}

void CurrencyElement::OnDisable() {
  _loaded.Disconnect();
  _moneyUpdated.Disconnect();
  _insufficientFund.Disconnect();
}

void CurrencyElement::OnDestroy() {
  // The counter's routine runs on the text; it must end before the counter does.
  _animator.reset();
}

void CurrencyElement::InitializeValue(const ScientificFloat& money) {
  if (!_currencyText) {
    Engine::Debug::LogError("CurrencyElement: no currency text to show the money on");
    return;
  }
  _animator = std::make_unique<Quenzo::FloatingPoint::ScientificNumberAnimator>(*_currencyText, money);
}

void CurrencyElement::UpdateValue(const ScientificFloat& money) {
  // An amount skipped here is not lost: the next enable reads the current money afresh.
  if (!gameObject().ActiveInHierarchy() || !_animator) return;
  _animator->UpdateValue(money, RollSeconds);
}

void CurrencyElement::ShakeElement() {
  Engine::Transform* container = _coinContainer.Get();
  if (!container) return;
  // The kill goes by target, so it also ends a slide under way on the container, not just an
  // earlier shake.
  Engine::Tweens::Kill(*container, true);
  container->SetLocalRotation(Engine::Quaternion::Identity());
  // Each of the three passes turns from +5 to -5 degrees in 0.1 s, 0.3 s in all. Restart leaves
  // the last pass at -5, hence the reset on completion.
  Engine::Tweens::LocalRotate(*container, Engine::Vector3(0.0f, 0.0f, -5.0f), 0.1f,
                              Engine::RotateMode::FastBeyond360)
      .SetFrom(Engine::Vector3(0.0f, 0.0f, 5.0f))
      .SetLoops(3, Engine::LoopType::Restart)
      .OnComplete([ref = _coinContainer] {
        if (ref) ref->SetLocalRotation(Engine::Quaternion::Identity());
      });
}

void CurrencyElement::TweenLeftCoinView() {
  Slide(CoinBarPos::CoinBarLeft, -300.0f, Engine::Ease::OutBack, _tweenLeftParent);
}

void CurrencyElement::TweenRightCoinView() {
  Slide(CoinBarPos::CoinBarRight, 300.0f, Engine::Ease::InBack, _tweenRightParent);
}

void CurrencyElement::Slide(CoinBarPos side, float offset, Engine::Ease ease,
                            Engine::Ref<Engine::Transform> settleAt) {
  // A repeated call for the same side must stop here, or the relative offset would be added again.
  if (_coinBarPos == side) return;
  _coinBarPos = side;
  Engine::Transform* container = _coinContainer.Get();
  if (!container) return;
  // The move is relative: from a local x of 100, an offset of -300 ends at -200.
  Engine::Tweens::LocalMoveX(*container, offset, 0.75f)
      .SetRelative(true)
      .SetEase(ease)
      .SetSnapping(true)
      .OnComplete([ref = _coinContainer, settleAt] {
        // The parent's position is read when the delay runs out, so the container settles where
        // the parent is by then.
        Engine::Tweens::DelayedCall(
            0.1f,
            [ref, settleAt] {
              if (ref && settleAt) ref->SetPosition(settleAt->Position());
            },
            true);
      });
}

}  // namespace Game::Scripts::Views::Elements
