// The authored level list (levels.json).
#include <cstdint>
#include <string_view>

#include "game/levels/LevelsData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto levels = CpiTemplate::Game::Scripts::Models::LevelsData::FromJson(text, "fuzz");
  if (levels && levels->Count() > 0) {
    // The lookups do not depend on the count, so a list with one level is also asked for level 2,
    // a negative level and the largest int.
    for (int level : {1, 2, -7, 2147483647}) (void)levels->GetLevelData(level);
  }
  return 0;
}
