/*
 * A stat of one bool without bounds, boxed as bool so that the typed Get and Set of BaseStat reach
 * it.
 */
#pragma once

#include <any>
#include <string>

#include "game/stats/BaseStat.h"

namespace MorStats {

class BoolStat : public BaseStat {
 public:
  // Stores the starting value directly, so construction does not mark the stat dirty.
  explicit BoolStat(bool current) : _current(current) {}

  bool Current() const { return _current; }
  StatType GetStatType() const override { return StatType::Of<bool>(); }
  // "True" or "False".
  std::string ValueText() const override { return _current ? "True" : "False"; }

 protected:
  std::any GetValue() const override { return _current; }
  bool SetValue(std::any value) override;

 private:
  bool _current;
};

}  // namespace MorStats
