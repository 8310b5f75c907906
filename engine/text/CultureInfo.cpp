/*
 * Supplies the built-in cultures and holds the current one. Find returns a fresh copy that the
 * caller may change, while Current refers to one shared object that SetCurrent overwrites in
 * place. That object starts out default-constructed, which makes it invariant.
 */
#include "engine/text/CultureInfo.h"

namespace Engine {
namespace {

// What is not passed in keeps the invariant defaults: two decimals, the signs and the percent, NaN
// and infinity symbols.
CultureInfo MakeCulture(std::string name, std::string decimalSeparator, std::string groupSeparator,
                        std::vector<int> groupSizes) {
  CultureInfo culture;
  culture.SetName(std::move(name));
  culture.SetNumberDecimalSeparator(std::move(decimalSeparator));
  culture.SetNumberGroupSeparator(std::move(groupSeparator));
  culture.SetNumberGroupSizes(std::move(groupSizes));
  return culture;
}

CultureInfo& CurrentStorage() {
  static CultureInfo current;
  return current;
}

}  // namespace

CultureInfo::CultureInfo() = default;

const CultureInfo& CultureInfo::Invariant() {
  static const CultureInfo invariant;
  return invariant;
}

std::optional<CultureInfo> CultureInfo::Find(std::string_view name) {
  if (name.empty()) return Invariant();
  if (name == "en-US") return MakeCulture("en-US", ".", ",", {3});
  if (name == "en-IN") return MakeCulture("en-IN", ".", ",", {3, 2});
  if (name == "de-DE") return MakeCulture("de-DE", ",", ".", {3});
  // Narrow no-break space, as current culture data has it for French.
  if (name == "fr-FR") return MakeCulture("fr-FR", ",", "\xE2\x80\xAF", {3});
  // No-break space.
  if (name == "ru-RU") return MakeCulture("ru-RU", ",", "\xC2\xA0", {3});
  // Names match exactly, case included; the caller decides what an unknown one falls back to.
  return std::nullopt;
}

const CultureInfo& CultureInfo::Current() {
  return CurrentStorage();
}

void CultureInfo::SetCurrent(CultureInfo culture) {
  CurrentStorage() = std::move(culture);
}

}  // namespace Engine
