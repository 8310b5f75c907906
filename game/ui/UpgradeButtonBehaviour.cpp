/*
 * Drives one upgrade button from binding to purchase. Init binds an upgrade and its profile level,
 * Update compares the player's money with the cached _cost every frame, and a click goes through
 * TryBuyNext, which pays, raises the level and stores both. UpdateButtonUI must follow every
 * change of _currentLevel, because Update and TryBuyNext trust _cost instead of computing the
 * price again. EnableButton turns the outcome into visible state and, on completion, stops the
 * frame check.
 */
#include "game/ui/UpgradeButtonBehaviour.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "game/sound/GameSound.h"
#include "game/ui/numbers/Extensions.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {
namespace {

using Models::EconomyProfile;

void SetAlpha(Engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  Engine::Color color = graphic->Color();
  color.a = alpha;
  graphic->SetColor(color);
}

void SetShown(Engine::Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

}  // namespace

UpgradeButtonBehaviour::ScientificFloat UpgradeButtonBehaviour::PriceAfterLevel(int level) {
  // Single precision throughout: the authored price curve and its labels were tuned on these floats.
  const float l = static_cast<float>(level);
  // Level 1 gives 2.06095 - 0.478426 + 0.000880888 - 0.0283203, about 1.555, before the factor is
  // applied.
  const float base =
      (-0.478426f + 2.06095f * l) + ((0.000838431f * std::pow(l, 3.0f) + 0.0000424573f * std::pow(l, 4.0f)) +
                                     (-0.0283203f * std::pow(l, 2.0f)));
  return ScientificFloat(base) * EconomyProfile::Current().UpgradeCostBaseFactor;
}

bool UpgradeButtonBehaviour::Init(const Models::Upgrade& data) {
  _data = data;
  if (_titleText) _titleText->SetText(data.Title);
  if (_icon) _icon->SetSprite(data.Icon);
  if (_titleBG) _titleBG->SetSprite(data.TitleBG);
  if (_buttonBG) _buttonBG->SetSprite(data.ButtonBG);

  const std::string property = data.LevelPropertyName();
  _dataProperty = EconomyProfile::FindLevel(property);
  if (!_dataProperty) {
    Engine::Debug::LogError("UpgradeButtonBehaviour: the upgrade \"" + data.Title +
                            "\" names no profile level (\"" + property + "\"); its button is not built");
    // Update and TryBuyNext both return early while _data is empty, so a failed binding can
    // neither refresh nor buy.
    _data.reset();
    return false;
  }
  // Init alone reads the stored level; afterwards the button counts its own copy, so a level
  // changed elsewhere shows only after a new Init.
  _currentLevel = _dataProperty->Get();
  UpdateButtonUI();
  return true;
}

UpgradeButtonBehaviour::ScientificFloat UpgradeButtonBehaviour::GetUpgradePrice() const {
  return PriceAfterLevel(_currentLevel);
}

void UpgradeButtonBehaviour::OnUpgradeClick() {
  TryBuyNext();
}

void UpgradeButtonBehaviour::Update() {
  if (_disableUpdate || !_data) return;
  EnableButton(EconomyProfile::CurrentMoney() >= _cost, false);
}

void UpgradeButtonBehaviour::UpdateButtonUI() {
  // At the maximum there is no next price to compute, so _cost keeps its last value; a stored
  // level above the maximum counts as complete too.
  if (_currentLevel >= _data->MaximumLevel) {
    EnableButton(false, true);
    return;
  }
  _cost = GetUpgradePrice();
  if (_costText) _costText->SetText(Quenzo::FloatingPoint::Extensions::Beautify(_cost, 2));
}

void UpgradeButtonBehaviour::EnableButton(bool affordable, bool complete) {
  if (_button) _button->SetInteractable(affordable);
  SetShown(_maxText.Get(), complete);
  SetShown(_costText.Get(), !complete);
  SetShown(_costIcon.Get(), !complete);
  // Update is the one caller that passes complete as false, and it returns early once this is set,
  // so the complete state sticks.
  _disableUpdate = complete;
  const float alpha = affordable ? 1.0f : DimmedAlpha;
  // Dimmed in this order; the background keeps its own opacity.
  const std::array<Engine::Graphic*, 6> dimmed = {_icon.Get(),     _titleText.Get(), _titleBG.Get(),
                                                  _costText.Get(), _costIcon.Get(),  _maxText.Get()};
  for (Engine::Graphic* graphic : dimmed) SetAlpha(graphic, alpha);
}

void UpgradeButtonBehaviour::TryBuyNext() {
  if (!_data || !_dataProperty) return;
  const ScientificFloat money = EconomyProfile::CurrentMoney();
  // The click tests money again because the interactable state dates from the last Update. Money
  // equal to the cost is enough, matching the >= there.
  if (money < _cost || _currentLevel >= _data->MaximumLevel) return;
  EconomyProfile::WriteMoney(money - _cost);
  ++_currentLevel;
  _dataProperty->Set(_currentLevel);
  // Paid and raised in one store write: a crash never keeps the payment without the level.
  EconomyProfile::StoreProgress();
  Sound::GameSound::Play(Sound::GameSound::Upgrade);
  // Comes last: it replaces _cost, which the payment above still needed, with the price for the
  // raised level, or shows the complete state.
  UpdateButtonUI();
}

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
