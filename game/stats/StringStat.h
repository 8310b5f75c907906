#pragma once

#include <any>
#include <string>

#include "game/stats/BaseStat.h"

namespace MorStats {

// A text stat; also the base of the stats whose model is kept as JSON text.
class StringStat : public BaseStat {
 public:
  explicit StringStat(std::string current) : _current(std::move(current)) {}

  // The stored text (for the string-backed kinds, the JSON of their model).
  const std::string& Current() const { return _current; }
  StatType GetStatType() const override { return StatType::Of<std::string>(); }
  std::string ValueText() const override { return _current; }

  // Rebuilds the stat from stored text, without marking it dirty.
  virtual void Reconstruct(const std::string& value) { _current = value; }

 protected:
  std::any GetValue() const override { return _current; }
  bool SetValue(std::any value) override;
  // For the string-backed kinds: a new text from their model; marks dirty when it differs.
  bool SetCurrentText(std::string text);

 private:
  std::string _current;
};

}  // namespace MorStats
