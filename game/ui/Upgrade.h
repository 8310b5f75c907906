#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CpiTemplate::Game::Scripts::Models {

// One upgrade as authored: an asset in the resource folder "Upgrades", one JSON file each:
//
//   { "Title": "Length", "Icon": "UpgradeIconLength", "ButtonBG": "UpgradeButtonBG",
//     "TitleBG": "UpgradeTitleBG", "MaximumLevel": 40, "costs": [], "values": [],
//     "LockCostArraySetup": false }
//
// Title and MaximumLevel are required; the sprites (names the renderer resolves), the two tables and the
// lock are optional. The tables travel with the asset but nothing reads them at run time.
class Upgrade {
 public:
  static constexpr std::string_view Folder = "Upgrades";

  std::string Title;
  std::string Icon;
  std::string ButtonBG;
  std::string TitleBG;
  int MaximumLevel = 1;
  std::vector<int> costs;
  std::vector<int> values;
  bool LockCostArraySetup = false;

  // The profile level this upgrade raises: "Current" + Title + "Level".
  std::string LevelPropertyName() const { return "Current" + Title + "Level"; }

  // The authoring action: unless locked, costs becomes MaximumLevel zeros; then the lock is set and
  // MaximumLevel follows the table's length.
  void Setup();

  // The asset read from its text. Nullopt, with an error naming `source` and the fault, when the text
  // is not JSON, is not an object, lacks a non-empty string Title or an integer MaximumLevel of at least
  // 1, or has an optional member of the wrong type (tables must hold integers of the int range).
  static std::optional<Upgrade> FromJson(std::string_view text, std::string_view source);
  // Every asset of the folder, in the order of the resource listing (sorted by file name); assets that
  // do not read are left out with their error.
  static std::vector<Upgrade> LoadAll(std::string_view folder = Folder);
};

}  // namespace CpiTemplate::Game::Scripts::Models
