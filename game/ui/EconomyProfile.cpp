/*
 * Holds the one set of callbacks and event pointers through which the economy views reach the
 * game. Bind replaces the whole set, the static helpers read it through Current and tolerate empty
 * members, and a registrar gives the engine a callback that empties it again.
 */
#include "game/ui/EconomyProfile.h"

#include "engine/core/StaticFacades.h"

#include <utility>

namespace CpiTemplate::Game::Scripts::Models {
namespace {

// A function-local static is built on first use, so static initialisers elsewhere can already call
// in.
EconomyProfile& Slot() {
  static EconomyProfile profile;
  return profile;
}

}  // namespace

void EconomyProfile::Bind(EconomyProfile profile) {
  // The object is assigned in place: references from Current stay valid but see the new members.
  Slot() = std::move(profile);
}

void EconomyProfile::Unbind() {
  Slot() = EconomyProfile();
}

const EconomyProfile& EconomyProfile::Current() {
  return Slot();
}

EconomyProfile::ScientificFloat EconomyProfile::CurrentMoney() {
  const EconomyProfile& profile = Current();
  return profile.Money ? profile.Money() : ScientificFloat::Zero();
}

void EconomyProfile::WriteMoney(const ScientificFloat& money) {
  const EconomyProfile& profile = Current();
  if (profile.SetMoney) profile.SetMoney(money);
}

void EconomyProfile::StoreProgress() {
  const EconomyProfile& profile = Current();
  if (profile.SaveProgress) profile.SaveProgress();
}

std::optional<EconomyProfile::LevelAccessor> EconomyProfile::FindLevel(std::string_view propertyName) {
  const EconomyProfile& profile = Current();
  if (!profile.FindUpgradeLevel) return std::nullopt;
  std::optional<LevelAccessor> found = profile.FindUpgradeLevel(propertyName);
  // An accessor lacking either half counts as no such level, so callers can use Get and Set
  // unchecked.
  if (found && (!found->Get || !found->Set)) return std::nullopt;
  return found;
}

namespace {

// The game binds its profile at boot: a new game starts unbound.
const Engine::StaticFacades::Registrar economyProfileRegistrar("EconomyProfile",
                                                               [] { EconomyProfile::Unbind(); });

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Models
