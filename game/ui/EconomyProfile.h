#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "game/ui/numbers/ScientificFloat.h"

namespace CpiTemplate::Game::Scripts::Models {

// The player profile and the game events as the economy views see them. The profile, the level and the
// game controller live in the game module, which builds on this one, so the views cannot name them: the
// game binds them here once at boot, before the first view wakes up. Every member may be left empty;
// an empty reader reads zero or "no such level", an empty writer or event does nothing.
class EconomyProfile {
 public:
  using ScientificFloat = Quenzo::FloatingPoint::ScientificFloat;

  // One upgrade level of the profile.
  struct LevelAccessor {
    std::function<int()> Get;
    std::function<void(int)> Set;
  };

  // PlayerData.Money; the writer persists and raises MoneyUpdated.
  std::function<ScientificFloat()> Money;
  std::function<void(const ScientificFloat&)> SetMoney;
  // PlayerData.SaveProgress: the changed levels now, in one store write with the money.
  std::function<void()> SaveProgress;
  // The level property named "Current" + title + "Level"; nullopt when the profile has none.
  std::function<std::optional<LevelAccessor>(std::string_view propertyName)> FindUpgradeLevel;
  // GameConfig.UpgradeCostBaseFactor.
  ScientificFloat UpgradeCostBaseFactor = ScientificFloat(17);

  Engine::Event<>* MoneyUpdated = nullptr;             // PlayerData.MoneyUpdated
  Engine::Event<>* UpgradesReset = nullptr;            // PlayerData.UpgradesReset
  Engine::Event<>* LevelLoaded = nullptr;              // the level root's static Loaded
  Engine::Event<>* InsufficientFundOccured = nullptr;  // the game controller's static event

  static void Bind(EconomyProfile profile);
  // Back to the empty profile (tests, shutdown).
  static void Unbind();
  static const EconomyProfile& Current();

  // Conveniences over Current() that honour the empty-member rules above.
  static ScientificFloat CurrentMoney();
  static void WriteMoney(const ScientificFloat& money);
  static void StoreProgress();
  static std::optional<LevelAccessor> FindLevel(std::string_view propertyName);
};

}  // namespace CpiTemplate::Game::Scripts::Models
