/*
 * Pairs a live list with its JSON text. Text is parsed into a list by Rebuild, and an edit of that
 * list comes back through the subscription made in Adopt to Resave, which writes the text again.
 */
#pragma once

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Connection.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "game/stats/ObservableList.h"
#include "game/stats/StringStat.h"

namespace MorStats {

// An ObservableList<T> kept as its JSON text (an array); every change of the list re-saves the text.
// Read and written as std::shared_ptr<ObservableList<T>>.
template <class T>
class ListStat : public StringStat {
 public:
  using List = ObservableList<T>;

  // Parses `current`; empty or unreadable text (with a warning) gives an empty list.
  explicit ListStat(std::string current) : StringStat(std::move(current)) { Rebuild(Current()); }

  const std::shared_ptr<List>& Items() const { return _list; }

  StatType GetStatType() const override { return StatType::Of<std::shared_ptr<List>>(); }
  void Reconstruct(const std::string& value) override {
    StringStat::Reconstruct(value);
    // Replaces the list object as well as its contents, so callers should fetch Items() again
    // after this.
    Rebuild(value);
  }

 protected:
  std::any GetValue() const override { return _list; }
  bool SetValue(std::any value) override {
    auto list = std::any_cast<std::shared_ptr<List>>(std::move(value));
    // Null stands for an empty list, which keeps _list non-null for Adopt and Resave.
    Adopt(list ? std::move(list) : std::make_shared<List>());
    // Saves at once, since swapping the list raises no CollectionChanged.
    return Resave();
  }

 private:
  void Rebuild(const std::string& text) {
    std::vector<T> items;
    if (!text.empty()) {
      if (std::optional<nlohmann::json> parsed = Engine::JsonUtility::Parse(text)) {
        try {
          // Converts the array as a whole: one item that cannot be converted rejects them all.
          items = parsed->template get<std::vector<T>>();
        } catch (const std::exception& e) {
          Engine::Debug::LogWarning(std::string("ListStat: stored text is not a list of the item type (") +
                                    e.what() + "); starting empty");
          items.clear();
        }
      }
    }
    // The items go in through the constructor, which raises nothing, so loading does not rewrite
    // the text.
    Adopt(std::make_shared<List>(std::move(items)));
  }

  void Adopt(std::shared_ptr<List> list) {
    _list = std::move(list);
    // The handler keeps a bare this, which stays valid because a stat can be neither copied nor
    // moved.
    _connection = _list->CollectionChanged.Subscribe([this] { Resave(); });
  }

  bool Resave() {
    try {
      // If the conversion throws, SetCurrentText is not reached and the previous text stays.
      return SetCurrentText(Engine::JsonUtility::Dump(nlohmann::json(*_list)));
    } catch (const std::exception& e) {
      Engine::Debug::LogWarning(std::string("ListStat: list could not be written as JSON (") + e.what() +
                                ")");
      return false;
    }
  }

  std::shared_ptr<List> _list;
  Engine::Connection _connection;
};

}  // namespace MorStats
