#include "game/controllers/EconomyProfileBinding.h"

#include <optional>
#include <string_view>
#include <utility>

#include "game/controllers/GameConfig.h"
#include "game/controllers/GameController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/profile/PlayerData.h"
#include "game/ui/EconomyProfile.h"

namespace CpiTemplate::Game::Scripts::Models {

void EconomyProfileBinding::Bind() {
  EconomyProfile profile;
  profile.Money = &PlayerData::Money;
  profile.SetMoney = &PlayerData::SetMoney;
  profile.SaveProgress = [] { (void)PlayerData::SaveProgress(); };
  profile.FindUpgradeLevel = [](std::string_view name) -> std::optional<EconomyProfile::LevelAccessor> {
    const PlayerData::UpgradeLevelProperty* level = PlayerData::FindUpgradeLevel(name);
    if (level == nullptr) return std::nullopt;
    return EconomyProfile::LevelAccessor{level->Get, level->Set, [property = level->Name](int maximum) {
                                           (void)PlayerData::BoundUpgradeLevel(property, maximum);
                                         }};
  };
  profile.UpgradeCostBaseFactor = GameConfig::UpgradeCostBaseFactor();
  profile.MoneyUpdated = &PlayerData::MoneyUpdated;
  profile.UpgradesReset = &PlayerData::UpgradesReset;
  profile.LevelLoaded = &Levels::LevelBehaviour::Loaded;
  profile.InsufficientFundOccured = &Controllers::GameController::InsufficientFundOccured;
  EconomyProfile::Bind(std::move(profile));
}

}  // namespace CpiTemplate::Game::Scripts::Models
