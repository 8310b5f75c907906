#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/EconomyProfile.h"
#include "game/ui/Upgrade.h"
#include "game/ui/numbers/ScientificFloat.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

// One upgrade on the upgrade panel: title, icon, price of the next level and the buy action. While the
// upgrade is not complete it re-decides every frame whether the player can afford the next level, so
// the button lights up the moment enough coins arrive. Complete is final for the button's lifetime.
class UpgradeButtonBehaviour : public Engine::Behaviour {
 public:
  using ScientificFloat = Quenzo::FloatingPoint::ScientificFloat;

  // Opacity of the six dimmed graphics when the next level cannot be bought (128/255).
  static constexpr float DimmedAlpha = 128.0f / 255.0f;

  // The price of the level after `level`: a fixed polynomial of the level in single precision times the
  // bound UpgradeCostBaseFactor.
  static ScientificFloat PriceAfterLevel(int level);

  // Binds the button to one asset and shows it. False, with an error in the log, when the profile has no
  // level named after the asset's title: the button is then unusable and the caller discards it.
  bool Init(const Models::Upgrade& data);
  // The click handler: buys the next level when it is affordable and the upgrade not complete.
  void OnUpgradeClick();
  // Price of the level after CurrentLevel().
  ScientificFloat GetUpgradePrice() const;

  const std::optional<Models::Upgrade>& Data() const { return _data; }
  int CurrentLevel() const { return _currentLevel; }
  // The price of the next level; meaningful while the upgrade is not complete.
  const ScientificFloat& Cost() const { return _cost; }
  // Set once the complete state is shown: the per-frame check has stopped.
  bool UpdateDisabled() const { return _disableUpdate; }

  // The template's parts (the template builder wires them).
  Engine::Text* TitleText() const { return _titleText.Get(); }
  void SetTitleText(Engine::Text* text) { _titleText = text; }
  Engine::Image* Icon() const { return _icon.Get(); }
  void SetIcon(Engine::Image* image) { _icon = image; }
  Engine::Image* TitleBG() const { return _titleBG.Get(); }
  void SetTitleBG(Engine::Image* image) { _titleBG = image; }
  Engine::Image* ButtonBG() const { return _buttonBG.Get(); }
  void SetButtonBG(Engine::Image* image) { _buttonBG = image; }
  Engine::Text* CostText() const { return _costText.Get(); }
  void SetCostText(Engine::Text* text) { _costText = text; }
  Engine::Image* CostIcon() const { return _costIcon.Get(); }
  void SetCostIcon(Engine::Image* image) { _costIcon = image; }
  Engine::Text* MaxText() const { return _maxText.Get(); }
  void SetMaxText(Engine::Text* text) { _maxText = text; }
  Engine::Button* UpgradeButton() const { return _button.Get(); }
  void SetUpgradeButton(Engine::Button* button) { _button = button; }

 protected:
  void Update() override;

 private:
  void UpdateButtonUI();
  void EnableButton(bool affordable, bool complete);
  void TryBuyNext();

  Engine::Ref<Engine::Text> _titleText;
  Engine::Ref<Engine::Image> _icon;
  Engine::Ref<Engine::Image> _titleBG;
  Engine::Ref<Engine::Image> _buttonBG;
  Engine::Ref<Engine::Text> _costText;
  Engine::Ref<Engine::Image> _costIcon;
  Engine::Ref<Engine::Text> _maxText;
  Engine::Ref<Engine::Button> _button;

  std::optional<Models::Upgrade> _data;
  std::optional<Models::EconomyProfile::LevelAccessor> _dataProperty;
  int _currentLevel = 0;
  ScientificFloat _cost;
  bool _disableUpdate = false;
};

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
