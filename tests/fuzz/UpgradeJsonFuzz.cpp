// One authored upgrade (Upgrades/*.json).
#include <cstdint>
#include <string_view>

#include "game/ui/Upgrade.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto upgrade = CpiTemplate::Game::Scripts::Models::Upgrade::FromJson(text, "fuzz");
  if (upgrade) {
    // Setup runs before the name is asked for, and a refused text skips both, which is an ordinary
    // outcome here.
    upgrade->Setup();
    (void)upgrade->LevelPropertyName();
  }
  return 0;
}
