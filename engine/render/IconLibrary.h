#pragma once

#include <string_view>
#include <vector>

#include "engine/render/VectorSprite.h"

namespace Engine {

// The game's icons as vector sprites, by sprite name (exact, any case): the three upgrades
// ("UpgradeIconLength", "UpgradeIconScale", "UpgradeIconIncome") in their own colours, and the coin
// ("CoinIcon") in greys so that the image's colour gives its metal.
class IconLibrary {
 public:
  IconLibrary() = delete;

  static const VectorSprite* Find(std::string_view sprite);
  static std::vector<std::string_view> Names();
};

}  // namespace Engine
