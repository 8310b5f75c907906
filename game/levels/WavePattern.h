#pragma once

#include <utility>
#include <vector>

namespace CpiTemplate::Game::Scripts::Models {

// One wave: an enemy per spawn index (a point of the 32-point spawn path, repeats allowed), then a
// pause of DelayAfterwards seconds of game time before the next wave.
class WavePattern {
 public:
  WavePattern() = default;
  WavePattern(std::vector<int> spawnIndexes, int delayAfterwards)
      : _spawnIndexes(std::move(spawnIndexes)), _delayAfterwards(delayAfterwards) {}

  const std::vector<int>& SpawnIndexes() const { return _spawnIndexes; }
  void SetSpawnIndexes(std::vector<int> spawnIndexes) { _spawnIndexes = std::move(spawnIndexes); }
  int DelayAfterwards() const { return _delayAfterwards; }
  void SetDelayAfterwards(int seconds) { _delayAfterwards = seconds; }

 private:
  std::vector<int> _spawnIndexes;
  int _delayAfterwards = 0;
};

}  // namespace CpiTemplate::Game::Scripts::Models
