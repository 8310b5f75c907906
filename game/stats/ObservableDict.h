#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "utils/ArgumentException.h"

namespace MorStats {

// A dictionary, enumerated in insertion order, that raises CollectionChanged after every change.
template <class K, class V>
class ObservableDict {
 public:
  using Entry = std::pair<K, V>;

  ObservableDict() = default;
  ObservableDict(const ObservableDict&) = delete;
  ObservableDict& operator=(const ObservableDict&) = delete;

  Engine::Event<> CollectionChanged;

  std::size_t Count() const { return _entries.size(); }
  bool ContainsKey(const K& key) const { return Find(key) != _entries.end(); }
  std::optional<V> TryGetValue(const K& key) const {
    auto it = Find(key);
    if (it == _entries.end()) return std::nullopt;
    return it->second;
  }
  typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

  // Replaces the value in place, or appends the key.
  void Set(const K& key, V value) {
    auto it = FindMutable(key);
    if (it != _entries.end()) {
      it->second = std::move(value);
    } else {
      _entries.emplace_back(key, std::move(value));
    }
    CollectionChanged.Raise();
  }
  // Throws ZelkoUtils::ArgumentException when the key is present.
  void Add(const K& key, V value) {
    if (ContainsKey(key))
      throw ZelkoUtils::ArgumentException("An item with the same key has already been added.");
    _entries.emplace_back(key, std::move(value));
    CollectionChanged.Raise();
  }
  bool Remove(const K& key) {
    auto it = FindMutable(key);
    if (it == _entries.end()) return false;
    _entries.erase(it);
    CollectionChanged.Raise();
    return true;
  }
  void Clear() {
    _entries.clear();
    CollectionChanged.Raise();
  }

 private:
  typename std::vector<Entry>::const_iterator Find(const K& key) const {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
      if (it->first == key) return it;
    return _entries.end();
  }
  typename std::vector<Entry>::iterator FindMutable(const K& key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
      if (it->first == key) return it;
    return _entries.end();
  }

  std::vector<Entry> _entries;
};

// JSON form: an array of [key, value] pairs in enumeration order, so that any key type and the order survive.
template <class K, class V>
void to_json(nlohmann::json& j, const ObservableDict<K, V>& dict) {
  j = nlohmann::json::array();
  for (const auto& [key, value] : dict) j.push_back(nlohmann::json::array({key, value}));
}

}  // namespace MorStats
