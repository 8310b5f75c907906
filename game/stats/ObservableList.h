/*
 * Wraps a vector whose contents can be changed only through methods that edit first and raise
 * CollectionChanged afterwards. Handlers therefore see the finished list, and to_json can save it
 * from inside one.
 */
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace MorStats {

// A list that raises CollectionChanged after every change of its contents.
template <class T>
class ObservableList {
 public:
  ObservableList() = default;
  explicit ObservableList(std::vector<T> items) : _items(std::move(items)) {}
  ObservableList(const ObservableList&) = delete;
  ObservableList& operator=(const ObservableList&) = delete;

  Engine::Event<> CollectionChanged;

  std::size_t Count() const { return _items.size(); }
  // Throws std::out_of_range for an index past the end.
  const T& operator[](std::size_t i) const { return _items.at(i); }
  const std::vector<T>& Items() const { return _items; }
  typename std::vector<T>::const_iterator begin() const { return _items.begin(); }
  typename std::vector<T>::const_iterator end() const { return _items.end(); }

  void Add(T item) {
    _items.push_back(std::move(item));
    CollectionChanged.Raise();
  }
  void Insert(std::size_t i, T item) {
    // An index equal to the size is allowed and appends: with 3 items, 3 is valid and 4 throws.
    if (i > _items.size()) throw std::out_of_range("ObservableList::Insert index");
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(i), std::move(item));
    CollectionChanged.Raise();
  }
  void SetAt(std::size_t i, T item) {
    // A bad index throws std::out_of_range here, before any change or event.
    _items.at(i) = std::move(item);
    CollectionChanged.Raise();
  }
  void RemoveAt(std::size_t i) {
    // Stricter than Insert: an index equal to the size has no item to erase.
    if (i >= _items.size()) throw std::out_of_range("ObservableList::RemoveAt index");
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
    CollectionChanged.Raise();
  }
  void Clear() {
    _items.clear();
    // Raised even when the list was already empty.
    CollectionChanged.Raise();
  }

 private:
  std::vector<T> _items;
};

// JSON form: an array of the items.
template <class T>
void to_json(nlohmann::json& j, const ObservableList<T>& list) {
  // Goes through the vector, so T needs its own JSON conversion.
  j = list.Items();
}

}  // namespace MorStats
