#include "server/AbAssigner.h"

namespace Server {

uint64_t AbAssigner::Hash(int64_t playerId, int64_t testId) {
  // FNV-1a over both ids' bytes, then a final mix so nearby ids spread over the whole range.
  uint64_t h = 1469598103934665603ull;
  for (const int64_t value : {playerId, testId}) {
    auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

int64_t AbAssigner::Pick(int64_t playerId, int64_t testId, const std::vector<Group>& groups) {
  uint64_t total = 0;
  for (const auto& g : groups) {
    if (g.weight > 0) total += static_cast<uint64_t>(g.weight);
  }
  if (total == 0) return -1;
  uint64_t point = Hash(playerId, testId) % total;
  for (const auto& g : groups) {
    if (g.weight <= 0) continue;
    if (point < static_cast<uint64_t>(g.weight)) return g.id;
    point -= static_cast<uint64_t>(g.weight);
  }
  return groups.back().id;
}

}  // namespace Server
