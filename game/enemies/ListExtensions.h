#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Random.h"

namespace Game::Scripts::Helpers::Extensions {

// Helpers over any indexable list (size() and operator[]). Every draw comes from the engine's shared
// generator, integer form, upper bound excluded, so a seeded run replays the same choices.
class ListExtensions {
 public:
  ListExtensions() = delete;

  // In place: for i from 0 to Count - 2, swap i with an index drawn from [i, Count - 1].
  template <class List>
  static void Shuffle(List& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count - 1; ++i) {
      const int j = Engine::Random::Range(i, count);
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
  }

  // The first index whose element is the very object (identity, not equality), else -1.
  template <class List, class T>
  static int IndexOf(const List& list, const T* object) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (AddressOf(list[i]) == object) return static_cast<int>(i);
    }
    return -1;
  }

  // With a predicate, up to 100 draws for an element that satisfies it; after 100 misses (or without
  // a predicate) one more draw, unchecked. Null on an empty list, so callers can skip instead of
  // reading past the end.
  template <class List>
  static auto GetRandomElement(List& list,
                               const std::function<bool(const typename List::value_type&)>& predicate = {})
      -> decltype(&list[0]) {
    return GetRandomElement(list, 0, static_cast<int>(list.size()), predicate);
  }

  // The same with indices drawn from [startIndex, endIndex - 1]. A range that holds no index of the
  // list gives null.
  template <class List>
  static auto GetRandomElement(List& list, int startIndex, int endIndex,
                               const std::function<bool(const typename List::value_type&)>& predicate = {})
      -> decltype(&list[0]) {
    const int count = static_cast<int>(list.size());
    if (startIndex < 0 || endIndex > count || endIndex <= startIndex) return nullptr;
    if (predicate) {
      for (int attempt = 0; attempt < 100; ++attempt) {
        auto& candidate = list[static_cast<std::size_t>(Engine::Random::Range(startIndex, endIndex))];
        if (predicate(candidate)) return &candidate;
      }
    }
    return &list[static_cast<std::size_t>(Engine::Random::Range(startIndex, endIndex))];
  }

 private:
  // Elements that are pointers or handles are compared by what they point to.
  template <class E>
  static const void* AddressOf(const E& element) {
    if constexpr (std::is_pointer_v<E>) {
      return static_cast<const void*>(element);
    } else if constexpr (requires { element.Get(); }) {
      return static_cast<const void*>(element.Get());
    } else {
      return static_cast<const void*>(&element);
    }
  }
};

}  // namespace Game::Scripts::Helpers::Extensions
