#include "game/controllers/EconomyProfileBinding.h"

#include <optional>
#include <string_view>
#include <utility>

#include "game/controllers/GameConfig.h"
#include "game/controllers/GameController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/profile/PlayerData.h"
#include "game/ui/EconomyProfile.h"
#include "game/ui/Upgrade.h"

namespace CpiTemplate::Game::Scripts::Models {

void EconomyProfileBinding::Bind() {
  EconomyProfile profile;
  profile.Money = &PlayerData::Money;
  profile.SetMoney = &PlayerData::SetMoney;
  profile.SaveProgress = [] { (void)PlayerData::SaveProgress(); };
  profile.FindUpgradeLevel = [](std::string_view name) -> std::optional<EconomyProfile::LevelAccessor> {
    const PlayerData::UpgradeLevelProperty* level = PlayerData::FindUpgradeLevel(name);
    if (level == nullptr) return std::nullopt;
    return EconomyProfile::LevelAccessor{level->Get, level->Set};
  };
  profile.UpgradeCostBaseFactor = GameConfig::UpgradeCostBaseFactor();
  profile.MoneyUpdated = &PlayerData::MoneyUpdated;
  profile.UpgradesReset = &PlayerData::UpgradesReset;
  profile.LevelLoaded = &Levels::LevelBehaviour::Loaded;
  profile.InsufficientFundOccured = &Controllers::GameController::InsufficientFundOccured;
  EconomyProfile::Bind(std::move(profile));

  // Each upgrade level is bounded by its upgrade's last level from the start, not only once the upgrade
  // panel first shows: a stored level beyond it would overflow what it multiplies (a kill's coins). The
  // panel reports titles that name no level.
  for (const Upgrade& upgrade : Upgrade::LoadAll()) {
    if (PlayerData::FindUpgradeLevel(upgrade.LevelPropertyName()))
      (void)PlayerData::BoundUpgradeLevel(upgrade.LevelPropertyName(), upgrade.MaximumLevel);
  }
}

}  // namespace CpiTemplate::Game::Scripts::Models
