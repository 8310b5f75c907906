#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/log/Debug.h"

namespace ZelkoUtils {

// Base of the scene components that exist once per game. `Instance()` finds the one in the
// loaded scene on demand and runs its OnAwake() once; a second copy destroys itself on creation.
//
//   class GameController : public ZelkoUtils::SingletonBehaviour<GameController> {
//    protected:
//     void OnAwake() override { ... }
//   };
template <class T>
class SingletonBehaviour : public Engine::Behaviour {
 public:
  // The recorded instance; searched for (and woken) when none is recorded. Null, with an error
  // in the log, while the scene has none.
  static T* Instance() {
    if (T* live = _instance.Get()) return live;
    T* found = Engine::FindObjectOfType<T>();
    _instance = found;
    if (found) {
      static_cast<SingletonBehaviour<T>*>(found)->OnAwake();
    } else {
      LogMissing();
    }
    return found;
  }
  static void SetInstance(T* instance) { _instance = instance; }

 protected:
  virtual void OnAwake() = 0;

  void Awake() override {
    T* recorded = Instance();
    if (recorded == nullptr) {
      T* found = Engine::FindObjectOfType<T>();
      _instance = found;
      if (found) {
        OnAwake();
      } else {
        LogMissing();
      }
    } else if (static_cast<Engine::Object*>(recorded) != static_cast<Engine::Object*>(this)) {
      Engine::Destroy(gameObject());
    }
  }

 private:
  static void LogMissing() {
    Engine::Debug::LogError("An instance of " + FullName() + " is needed in the scene, but there is none.");
  }

  // The type's name as the studio's tools print it: namespaces joined by dots.
  static std::string FullName() { return Engine::TypeName::Dotted<T>(); }

  static inline Engine::Ref<T> _instance;
};

}  // namespace ZelkoUtils
