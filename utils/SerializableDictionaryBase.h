#pragma once

#include <cstddef>
#include <exception>
#include <iterator>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "utils/ArgumentException.h"
#include "utils/KeyNotFoundException.h"

namespace ZelkoUtils {

// SerializableDictionaryBase<> is the common, member-less base by which tooling recognises every serializable
// dictionary (std::is_base_of_v<SerializableDictionaryBase<>, T>); SerializableDictionaryBase<K, V, S> is the
// typed base with the dictionary itself and its two-array stored form.
template <class... Ts>
class SerializableDictionaryBase;

template <>
class SerializableDictionaryBase<> {
 public:
  virtual ~SerializableDictionaryBase() = default;

 protected:
  SerializableDictionaryBase() = default;
  SerializableDictionaryBase(const SerializableDictionaryBase&) = default;
  SerializableDictionaryBase(SerializableDictionaryBase&&) = default;
  SerializableDictionaryBase& operator=(const SerializableDictionaryBase&) = default;
  SerializableDictionaryBase& operator=(SerializableDictionaryBase&&) = default;
};

template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase<TKey, TValue, TValueStorage> : public SerializableDictionaryBase<> {
 public:
  using KeyType = TKey;
  using ValueType = TValue;
  using ValueStorageType = TValueStorage;
  using KeyValuePair = std::pair<const TKey, TValue>;

  // Hash dictionary that enumerates in insertion order; replacing a value keeps its position, a removed key
  // that is added again goes to the end.
  class Dictionary {
    using List = std::list<KeyValuePair>;

   public:
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    Dictionary() = default;
    Dictionary(const Dictionary& other) { CopyFrom(other); }
    Dictionary(Dictionary&&) noexcept = default;
    Dictionary& operator=(const Dictionary& other) {
      if (this != &other) {
        Clear();
        CopyFrom(other);
      }
      return *this;
    }
    Dictionary& operator=(Dictionary&&) noexcept = default;

    int Count() const { return static_cast<int>(_entries.size()); }
    bool ContainsKey(const TKey& key) const { return _index.find(key) != _index.end(); }

    // Throws KeyNotFoundException when the key is missing.
    const TValue& operator[](const TKey& key) const { return Find(key)->second; }
    TValue& operator[](const TKey& key) { return Find(key)->second; }

    // Indexer write: replaces the value in place, or appends a new entry.
    void Set(const TKey& key, TValue value) {
      auto it = _index.find(key);
      if (it != _index.end()) {
        it->second->second = std::move(value);
        return;
      }
      Append(key, std::move(value));
    }

    // Throws ArgumentException when the key is already present.
    void Add(const TKey& key, TValue value) {
      if (ContainsKey(key)) throw ArgumentException("An item with the same key has already been added.");
      Append(key, std::move(value));
    }

    bool Remove(const TKey& key) {
      auto it = _index.find(key);
      if (it == _index.end()) return false;
      _entries.erase(it->second);
      _index.erase(it);
      return true;
    }

    std::optional<TValue> TryGetValue(const TKey& key) const {
      auto it = _index.find(key);
      if (it == _index.end()) return std::nullopt;
      return it->second->second;
    }

    void Clear() {
      _index.clear();
      _entries.clear();
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

   private:
    iterator Find(const TKey& key) const {
      auto it = _index.find(key);
      if (it == _index.end()) throw KeyNotFoundException();
      return it->second;
    }

    void Append(const TKey& key, TValue value) {
      _entries.emplace_back(key, std::move(value));
      _index.emplace(key, std::prev(_entries.end()));
    }

    void CopyFrom(const Dictionary& other) {
      for (const KeyValuePair& pair : other._entries) Append(pair.first, pair.second);
    }

    // List moves keep their iterators valid, so the defaulted moves are sound; copies rebuild the index.
    List _entries;
    std::unordered_map<TKey, iterator> _index;
  };

  using iterator = typename Dictionary::iterator;
  using const_iterator = typename Dictionary::const_iterator;

  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    keys.reserve(_dict.Count());
    for (const KeyValuePair& pair : _dict) keys.push_back(pair.first);
    return keys;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> values;
    values.reserve(_dict.Count());
    for (const KeyValuePair& pair : _dict) values.push_back(pair.second);
    return values;
  }
  int Count() const { return _dict.Count(); }
  bool IsReadOnly() const { return false; }

  // Indexer read; throws KeyNotFoundException when the key is missing. Use Set to write.
  const TValue& operator[](const TKey& key) const { return _dict[key]; }
  TValue& operator[](const TKey& key) { return _dict[key]; }
  void Set(const TKey& key, TValue value) { _dict.Set(key, std::move(value)); }

  // Throws ArgumentException when the key is already present.
  void Add(const TKey& key, TValue value) { _dict.Add(key, std::move(value)); }
  void Add(const std::pair<TKey, TValue>& pair) { _dict.Add(pair.first, pair.second); }
  bool ContainsKey(const TKey& key) const { return _dict.ContainsKey(key); }
  bool Remove(const TKey& key) { return _dict.Remove(key); }
  std::optional<TValue> TryGetValue(const TKey& key) const { return _dict.TryGetValue(key); }
  void Clear() { _dict.Clear(); }

  bool Contains(const std::pair<TKey, TValue>& pair) const {
    std::optional<TValue> value = _dict.TryGetValue(pair.first);
    return value && *value == pair.second;
  }
  // Removes the entry only when both key and value match.
  bool Remove(const std::pair<TKey, TValue>& pair) { return Contains(pair) && _dict.Remove(pair.first); }

  // Copies the entries in enumeration order to array[index...]; throws ArgumentException when they do not
  // fit.
  void CopyTo(std::span<std::pair<TKey, TValue>> array, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) > array.size() ||
        array.size() - static_cast<std::size_t>(index) < static_cast<std::size_t>(Count()))
      throw ArgumentException("The destination array is too small for the dictionary's entries.");
    std::size_t i = static_cast<std::size_t>(index);
    for (const KeyValuePair& pair : _dict) array[i++] = {pair.first, pair.second};
  }

  iterator begin() { return _dict.begin(); }
  iterator end() { return _dict.end(); }
  const_iterator begin() const { return _dict.begin(); }
  const_iterator end() const { return _dict.end(); }

  // Mirrors the entries, in enumeration order, into the two stored arrays.
  void OnBeforeSerialize() {
    auto [keys, values] = BuildArrays();
    m_keys = std::move(keys);
    m_values = std::move(values);
  }

  // Rebuilds the entries from the stored arrays. Missing arrays or arrays of different lengths leave the
  // dictionary (and the arrays) untouched. Of duplicate keys the later one wins.
  void OnAfterDeserialize() {
    if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
    // Built aside so that a conversion that throws leaves the old content in place.
    Dictionary rebuilt;
    for (std::size_t i = 0; i < m_keys->size(); ++i)
      rebuilt.Set((*m_keys)[i], GetValue(*m_values, static_cast<int>(i)));
    _dict = std::move(rebuilt);
    m_keys.reset();
    m_values.reset();
  }

  // The stored form ("m_keys" and "m_values"); empty except between the two serialization steps.
  const std::optional<std::vector<TKey>>& SerializedKeys() const { return m_keys; }
  const std::optional<std::vector<TValueStorage>>& SerializedValues() const { return m_values; }
  void SetSerializedKeys(std::optional<std::vector<TKey>> keys) { m_keys = std::move(keys); }
  void SetSerializedValues(std::optional<std::vector<TValueStorage>> values) { m_values = std::move(values); }

  std::pair<std::vector<TKey>, std::vector<TValueStorage>> BuildArrays() const {
    std::vector<TKey> keys;
    std::vector<TValueStorage> values(static_cast<std::size_t>(Count()));
    keys.reserve(values.size());
    int i = 0;
    for (const KeyValuePair& pair : _dict) {
      keys.push_back(pair.first);
      SetValue(values, i++, pair.second);
    }
    return {std::move(keys), std::move(values)};
  }

 protected:
  SerializableDictionaryBase() = default;

  virtual TValue GetValue(const std::vector<TValueStorage>& storage, int i) const = 0;
  virtual void SetValue(std::vector<TValueStorage>& storage, int i, const TValue& value) const = 0;

 private:
  Dictionary _dict;
  std::optional<std::vector<TKey>> m_keys;
  std::optional<std::vector<TValueStorage>> m_values;
};

template <class T>
inline constexpr bool IsSerializableDictionary = std::is_base_of_v<SerializableDictionaryBase<>, T>;

}  // namespace ZelkoUtils

// JSON form of every serializable dictionary: {"m_keys": [...], "m_values": [...]}. Kept in this header so
// that every translation unit sees the same serializer.
namespace nlohmann {

template <class T>
struct adl_serializer<T, std::enable_if_t<ZelkoUtils::IsSerializableDictionary<T>>> {
  template <class BasicJsonType>
  static void to_json(BasicJsonType& j, const T& dictionary) {
    auto [keys, values] = dictionary.BuildArrays();
    j = BasicJsonType::object();
    j["m_keys"] = std::move(keys);
    j["m_values"] = std::move(values);
  }

  // Loaded data never throws: an array that is absent or holds elements of the wrong type counts as missing,
  // and a slot that GetValue cannot convert aborts the load; either leaves the dictionary as it was.
  template <class BasicJsonType>
  static void from_json(const BasicJsonType& j, T& dictionary) {
    if (!j.is_object()) {
      Engine::Debug::LogWarning("SerializableDictionary: stored data is not an object; content kept.");
      return;
    }
    dictionary.SetSerializedKeys(ReadArray<typename T::KeyType>(j, "m_keys"));
    dictionary.SetSerializedValues(ReadArray<typename T::ValueStorageType>(j, "m_values"));
    try {
      dictionary.OnAfterDeserialize();
    } catch (const std::exception& e) {
      Engine::Debug::LogWarning(std::string("SerializableDictionary: a stored value could not be read (") +
                                e.what() + "); content kept.");
    }
  }

 private:
  template <class E, class BasicJsonType>
  static std::optional<std::vector<E>> ReadArray(const BasicJsonType& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (it->is_array()) {
      try {
        std::vector<E> out;
        out.reserve(it->size());
        for (const auto& element : *it) out.push_back(element.template get<E>());
        return out;
      } catch (const std::exception&) {
      }
    }
    Engine::Debug::LogWarning(std::string("SerializableDictionary: \"") + name +
                              "\" is not an array of the stored type; content kept.");
    return std::nullopt;
  }
};

}  // namespace nlohmann
