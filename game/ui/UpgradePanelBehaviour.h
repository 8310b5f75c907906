#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/UpgradeButtonBehaviour.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

// The row of upgrade buttons, one per upgrade asset, built when the panel is created. A reset of the
// upgrade levels rebuilds it at once and after each of the next four fixed time steps (in real time),
// so the buttons settle on the fresh levels whatever reacted to the reset in between.
class UpgradePanelBehaviour : public Engine::Behaviour {
 public:
  // Builds one button as a child of `parent`; null when it cannot.
  using ButtonTemplate = std::function<UpgradeButtonBehaviour*(Engine::Transform& parent)>;

  // The template every button is cloned from; UpgradeButtonTemplate::Build unless set.
  void SetButtonTemplate(ButtonTemplate buttonTemplate) { _buttonTemplate = std::move(buttonTemplate); }
  // Horizontal distance between button centres (the row is centred on the panel).
  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { _spacing = spacing; }
  // The buttons in a column (first at the top) instead of a row (first at the left).
  bool Vertical() const { return _vertical; }
  void SetVertical(bool vertical);
  // The buttons of the latest build, in asset order.
  const std::vector<Engine::Ref<UpgradeButtonBehaviour>>& Buttons() const { return _buttons; }

 protected:
  void Awake() override;

 private:
  void SetupPanel();
  void LayOut();
  void ResetPanel();

  ButtonTemplate _buttonTemplate;
  float _spacing = 330.0f;
  bool _vertical = false;
  std::vector<Engine::Ref<UpgradeButtonBehaviour>> _buttons;
  Engine::Connection _upgradesReset;
};

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
