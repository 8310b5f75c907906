#pragma once

#include <string_view>
#include <vector>

#include "engine/render/VectorSprite.h"

namespace Engine {

// The league table's flags: one simplified pattern (stripes, crosses, discs, stars) per lower-case
// country code, 3:2, plus "row" (rest of the world, the player's own: a globe) and a neutral flag
// for anything unknown. Sprites named "Flags/<code>" draw these.
class FlagLibrary {
 public:
  static constexpr std::string_view SpritePrefix = "Flags/";
  static constexpr float Aspect = 1.5f;

  FlagLibrary() = delete;

  // The flag of the code (any case); null when there is none.
  static const VectorSprite* Find(std::string_view code);
  // For a sprite name "Flags/<code>": that flag, or Unknown() for a code without one; null for a
  // name outside "Flags/".
  static const VectorSprite* ForSprite(std::string_view sprite);
  static const VectorSprite& Unknown();
  // Every code with a flag, in table order.
  static std::vector<std::string_view> Codes();
};

}  // namespace Engine
