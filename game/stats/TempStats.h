#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "game/stats/StatBounds.h"
#include "game/stats/StatDictionary.h"

namespace MorStats {

// The typed access of PlayerStats over a dictionary of its own, with no persistence.
class TempStats {
 public:
  TempStats() = delete;

  // A null dictionary counts as an empty one.
  static void Initialize(std::shared_ptr<StatDictionary> stats) {
    Dictionary() = stats ? std::move(stats) : std::make_shared<StatDictionary>();
  }

  // The same rules and errors as PlayerStats.
  template <class T>
  static T Get(std::string_view key) {
    return (*Dictionary())[key].template Get<T>();
  }
  template <class T>
  static void Set(std::string_view key, T value) {
    (void)(*Dictionary())[key].Set(std::move(value));
  }
  template <class T>
  static T GetMin(std::string_view key) {
    return StatMin<T>((*Dictionary())[key]);
  }
  template <class T>
  static T GetMax(std::string_view key) {
    return StatMax<T>((*Dictionary())[key]);
  }

 private:
  static std::shared_ptr<StatDictionary>& Dictionary() {
    static std::shared_ptr<StatDictionary> stats = std::make_shared<StatDictionary>();
    return stats;
  }
};

}  // namespace MorStats
