#pragma once

#include <algorithm>
#include <list>
#include <utility>

namespace ZelkoNavigation {

// A double-ended list: Push/Pop at the front, Enqueue at the back, Dequeue from the back. Taking
// only with Pop serves pushed elements last-in-first-out ahead of every enqueued one, and
// enqueued elements first-in-first-out after them. Empty reads give T{} (null for pointers).
template <class T>
class StackQueue {
 public:
  using const_iterator = typename std::list<T>::const_iterator;

  StackQueue() = default;
  // Copies the sequence in order (its first element becomes the front).
  template <class Sequence>
  explicit StackQueue(const Sequence& items) : _items(std::begin(items), std::end(items)) {}

  void Push(T item) { _items.push_front(std::move(item)); }
  void Enqueue(T item) { _items.push_back(std::move(item)); }
  T Pop() {
    if (_items.empty()) return T{};
    T item = std::move(_items.front());
    _items.pop_front();
    return item;
  }
  T Dequeue() {
    if (_items.empty()) return T{};
    T item = std::move(_items.back());
    _items.pop_back();
    return item;
  }
  T PeekStack() const { return _items.empty() ? T{} : _items.front(); }
  T PeekQueue() const { return _items.empty() ? T{} : _items.back(); }

  int Count() const { return static_cast<int>(_items.size()); }
  void Clear() { _items.clear(); }
  bool CheckIfExists(const T& item) const {
    return std::find(_items.begin(), _items.end(), item) != _items.end();
  }

  // Front to back.
  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }

 private:
  std::list<T> _items;
};

}  // namespace ZelkoNavigation
