#pragma once

#include <cstdint>
#include <vector>

namespace Server {

// Picks a player's A/B group from the groups' weights by a stable hash of the player and the test, so
// every process and every run gives one player the same group.
class AbAssigner {
 public:
  struct Group {
    int64_t id = 0;
    int64_t weight = 0;
  };

  // Returns the chosen group's id, or -1 when no group has a positive weight.
  static int64_t Pick(int64_t playerId, int64_t testId, const std::vector<Group>& groups);
  static uint64_t Hash(int64_t playerId, int64_t testId);
};

}  // namespace Server
