#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace Engine {

// A liveness handle: `if (ref)` is false once the object is destroyed, so "the enemy no longer
// exists" is a null check. Reading through a dead Ref gives nullptr, never a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): null is a valid handle
  Ref(T* object)
      : _object(object), _life(object ? object->LifeToken() : std::weak_ptr<const void>()) {}  // NOLINT
  Ref(T& object) : Ref(&object) {}                                                             // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  T* Get() const { return _life.expired() ? nullptr : _object; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  void Reset() { *this = Ref(); }

  // Handles compare like C# references to engine objects: a destroyed object equals null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* _object = nullptr;
  std::weak_ptr<const void> _life;
};

template <class T>
Ref<T> MakeRef(T* object) {
  return Ref<T>(object);
}

}  // namespace Engine
