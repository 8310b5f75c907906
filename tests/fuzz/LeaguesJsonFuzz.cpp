// The authored league series (leagues.json).
#include <cstdint>
#include <string_view>

#include "leaderboard/LeaderboardContent.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  // The view borrows the input bytes and has no terminating zero. The parsed result is dropped, so
  // an input fails by crashing.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardContent::FromJson(text, "fuzz");
  return 0;
}
