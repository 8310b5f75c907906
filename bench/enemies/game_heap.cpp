// The peak of the game's own heap (what it holds through operator new, the graphics driver apart) while
// the bot plays every authored level in a row from a fresh profile, boot included. Prints
// "game_heap_peak_mb X" and, on stderr, the levels played.
#include <cstdio>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "bench/enemies/HeapCounter.h"

int main() {
  HeapCounter::ResetPeak();
  int played = 0;
  {
    App::HeadlessArguments arguments;
    arguments.level = 1;
    arguments.levels = 16;
    arguments.player = App::HeadlessArguments::Player::Bot;
    arguments.playerGiven = true;
    arguments.seed = 1;
    arguments.speed = true;
    App::HeadlessSession session(arguments);
    if (!session.Booted()) {
      std::fprintf(stderr, "game_heap: the game's levels could not be read\n");
      return 1;
    }
    played = static_cast<int>(session.PlayLevels(*arguments.levels).size());
  }
  std::printf("game_heap_peak_mb %.2f\n", static_cast<double>(HeapCounter::Peak()) / (1024.0 * 1024.0));
  std::fprintf(stderr, "game_heap: %d levels played\n", played);
  return 0;
}
