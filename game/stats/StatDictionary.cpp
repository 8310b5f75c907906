/*
 * Keeps stats in a vector searched from the front, which preserves insertion order. Lookups and
 * both ways of inserting go through IndexOf, so keys stay unique and stored stats are never null.
 */
#include "game/stats/StatDictionary.h"

#include "utils/ArgumentException.h"
#include "utils/KeyNotFoundException.h"

namespace MorStats {

std::size_t StatDictionary::IndexOf(std::string_view key) const {
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i].first == key) return i;
  return Npos;
}

const std::shared_ptr<BaseStat>& StatDictionary::At(std::string_view key) const {
  std::size_t i = IndexOf(key);
  if (i == Npos) throw ZelkoUtils::KeyNotFoundException();
  // Refers to the slot itself, so copy the pointer if the stat must outlive a later Set or Add.
  return _entries[i].second;
}

BaseStat& StatDictionary::operator[](std::string_view key) const {
  return *At(key);
}

void StatDictionary::Add(std::string key, std::shared_ptr<BaseStat> stat) {
  if (!stat) throw ZelkoUtils::ArgumentException("A stat must not be null.");
  if (ContainsKey(key))
    throw ZelkoUtils::ArgumentException("An item with the same key has already been added.");
  _entries.emplace_back(std::move(key), std::move(stat));
}

void StatDictionary::Set(std::string_view key, std::shared_ptr<BaseStat> stat) {
  if (!stat) throw ZelkoUtils::ArgumentException("A stat must not be null.");
  std::size_t i = IndexOf(key);
  if (i == Npos) {
    _entries.emplace_back(std::string(key), std::move(stat));
  } else {
    // Drops the dictionary's share of the old stat; references obtained through operator[] dangle
    // unless another owner remains.
    _entries[i].second = std::move(stat);
  }
}

}  // namespace MorStats
