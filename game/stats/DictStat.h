/*
 * Keeps a live dictionary and its JSON text in step. Rebuild turns text into a dictionary and
 * Resave turns the dictionary back into text. Parsed and assigned dictionaries both pass through
 * Adopt, which subscribes to their changes.
 */
#pragma once

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Connection.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "game/stats/ObservableDict.h"
#include "game/stats/StringStat.h"

namespace MorStats {

// An ObservableDict<K, V> kept as its JSON text (an array of [key, value] pairs); every change re-saves it.
// Read and written as std::shared_ptr<ObservableDict<K, V>>.
template <class K, class V>
class DictStat : public StringStat {
 public:
  using Dict = ObservableDict<K, V>;

  // Parses `current`; empty or unreadable text (with a warning) gives an empty dictionary.
  explicit DictStat(std::string current) : StringStat(std::move(current)) { Rebuild(Current()); }

  const std::shared_ptr<Dict>& Entries() const { return _dict; }

  StatType GetStatType() const override { return StatType::Of<std::shared_ptr<Dict>>(); }
  void Reconstruct(const std::string& value) override {
    // The base takes the text first, then Rebuild makes a new dictionary; a pointer taken from
    // Entries() earlier still refers to the old one.
    StringStat::Reconstruct(value);
    Rebuild(value);
  }

 protected:
  std::any GetValue() const override { return _dict; }
  bool SetValue(std::any value) override {
    auto dict = std::any_cast<std::shared_ptr<Dict>>(std::move(value));
    // A null pointer becomes an empty dictionary, so _dict is never null.
    Adopt(dict ? std::move(dict) : std::make_shared<Dict>());
    // Adopting raises no event, so the text has to be written here.
    return Resave();
  }

 private:
  void Rebuild(const std::string& text) {
    auto dict = std::make_shared<Dict>();
    if (!text.empty()) {
      if (std::optional<nlohmann::json> parsed = Engine::JsonUtility::Parse(text)) {
        try {
          if (!parsed->is_array()) throw std::invalid_argument("not an array");
          for (const auto& pair : *parsed) {
            if (!pair.is_array() || pair.size() != 2) throw std::invalid_argument("an entry is not a pair");
            // Nothing is subscribed yet, so this saves nothing. A repeated key keeps its first
            // place and last value: keys a, b, a with 1, 2, 3 give a = 3, b = 2.
            dict->Set(pair[0].template get<K>(), pair[1].template get<V>());
          }
        } catch (const std::exception& e) {
          Engine::Debug::LogWarning(
              std::string("DictStat: stored text is not a dictionary of the entry types (") + e.what() +
              "); starting empty");
          // Drops the pairs read before the bad one.
          dict = std::make_shared<Dict>();
        }
      }
    }
    // The text is not re-saved here, so unreadable text stays in the stat until the dictionary
    // changes or is replaced.
    Adopt(std::move(dict));
  }

  void Adopt(std::shared_ptr<Dict> dict) {
    _dict = std::move(dict);
    _connection = _dict->CollectionChanged.Subscribe([this] { Resave(); });
  }

  bool Resave() {
    try {
      return SetCurrentText(Engine::JsonUtility::Dump(nlohmann::json(*_dict)));
    } catch (const std::exception& e) {
      Engine::Debug::LogWarning(std::string("DictStat: dictionary could not be written as JSON (") +
                                e.what() + ")");
      return false;
    }
  }

  std::shared_ptr<Dict> _dict;
  // Declared after _dict and so destroyed before it.
  Engine::Connection _connection;
};

}  // namespace MorStats
