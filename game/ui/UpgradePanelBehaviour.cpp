/*
 * Fills a panel with one button per loaded upgrade and keeps them centred in a row or column.
 * Awake subscribes to the profile's reset event and does the first build; SetupPanel discards the
 * old buttons, creates and binds new ones, then calls LayOut. A reset runs SetupPanel five times,
 * so a button taken from Buttons() must not be kept across it.
 */
#include "game/ui/UpgradePanelBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UpgradeButtonTemplate.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

using Models::EconomyProfile;
using Models::Upgrade;

void UpgradePanelBehaviour::Awake() {
  _buttons.clear();
  if (Engine::Event<>* reset = EconomyProfile::Current().UpgradesReset) {
    _upgradesReset = reset->Subscribe([self = Engine::Ref<UpgradePanelBehaviour>(this)] {
      if (self) self->ResetPanel();
    });
  }
  SetupPanel();
}

void UpgradePanelBehaviour::SetupPanel() {
  // The game objects have to be destroyed before the list is cleared, since the list is how the
  // panel finds them.
  for (const auto& button : _buttons) {
    if (button) Engine::Destroy(&button->gameObject());
  }
  _buttons.clear();

  std::vector<Upgrade> upgrades = Upgrade::LoadAll(Upgrade::Folder);
  for (const Upgrade& upgrade : upgrades) {
    UpgradeButtonBehaviour* button =
        _buttonTemplate ? _buttonTemplate(transform()) : &UpgradeButtonTemplate::Build(transform());
    if (!button) continue;
    // A title that names no profile level spoils only its own button.
    if (!button->Init(upgrade)) {
      Engine::Destroy(&button->gameObject());
      continue;
    }
    // Only bound buttons enter the list, so a failed one leaves no gap in the layout.
    _buttons.emplace_back(button);
  }

  LayOut();
}

void UpgradePanelBehaviour::SetVertical(bool vertical) {
  _vertical = vertical;
  LayOut();
}

void UpgradePanelBehaviour::LayOut() {
  // Three buttons give middle 1 and offsets -330, 0 and 330 at the default spacing; four give 1.5
  // and start at -495.
  const float middle = (static_cast<float>(_buttons.size()) - 1.0f) / 2.0f;
  for (size_t i = 0; i < _buttons.size(); ++i) {
    if (!_buttons[i]) continue;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&_buttons[i]->transform())) {
      const float offset = (static_cast<float>(i) - middle) * _spacing;
      // The column negates the offset because y grows upwards, which puts the first button on top.
      rect->SetAnchoredPosition(_vertical ? Engine::Vector2(0.0f, -offset) : Engine::Vector2(offset, 0.0f));
    }
  }
}

void UpgradePanelBehaviour::ResetPanel() {
  SetupPanel();
  for (int steps = 1; steps <= 4; ++steps) {
    Engine::Tweens::DelayedCall(
        static_cast<float>(steps) * Engine::Time::FixedDeltaTime(),
        [self = Engine::Ref<UpgradePanelBehaviour>(this)] {
          if (self) self->SetupPanel();
        },
        true)
        .SetLifeToken(LifeToken());
  }
}

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
