#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/stats/BaseStat.h"

namespace MorStats {

// The stats of a store by key, enumerated in insertion order. Replacing a stat keeps its position.
class StatDictionary {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<BaseStat>>;

  StatDictionary() = default;
  StatDictionary(const StatDictionary&) = delete;
  StatDictionary& operator=(const StatDictionary&) = delete;

  std::size_t Count() const { return _entries.size(); }
  bool ContainsKey(std::string_view key) const { return IndexOf(key) != Npos; }

  // Throws ZelkoUtils::KeyNotFoundException when the key is missing.
  BaseStat& operator[](std::string_view key) const;
  const std::shared_ptr<BaseStat>& At(std::string_view key) const;
  // The i-th entry in insertion order; throws std::out_of_range past the end.
  const Entry& EntryAt(std::size_t i) const { return _entries.at(i); }

  // Throws ZelkoUtils::ArgumentException when the key is present or the stat is null.
  void Add(std::string key, std::shared_ptr<BaseStat> stat);
  // Replaces in place, or appends. A null stat is refused with ZelkoUtils::ArgumentException.
  void Set(std::string_view key, std::shared_ptr<BaseStat> stat);

  std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return _entries.end(); }

 private:
  static constexpr std::size_t Npos = static_cast<std::size_t>(-1);
  std::size_t IndexOf(std::string_view key) const;

  // A dozen stats at most in practice: a linear search beats hashing here.
  std::vector<Entry> _entries;
};

}  // namespace MorStats
