#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Debug.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Delivery of pointer events to handler interfaces (IPointerDownHandler ...). A component receives
// events while it and its object are alive (not being destroyed) and, for a Behaviour, active and
// enabled. Every handler of the interface on the object is called, in component order; one that
// throws is logged and the others still run. A handler may destroy or deactivate anything: each
// call first checks that its component may still receive events.
class ExecuteEvents {
 public:
  ExecuteEvents() = delete;

  template <class H>
  using Method = void (H::*)(PointerEventData&);

  template <class H>
  static bool CanHandle(const GameObject& object) {
    if (!Receives(object)) return false;
    for (const auto& c : object.Components())
      if (dynamic_cast<H*>(c.get()) && Receives(*c)) return true;
    return false;
  }

  // The object itself or its nearest ancestor with a receiving H, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t != nullptr; t = t->Parent()) {
      if (CanHandle<H>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
  }

  // Calls the method on every receiving H of the object; true if one was called.
  template <class H>
  static bool Execute(GameObject* object, PointerEventData& data, Method<H> method) {
    if (!object || !Receives(*object)) return false;
    std::vector<std::pair<Ref<Component>, H*>> targets;
    for (const auto& c : object->Components())
      if (H* handler = dynamic_cast<H*>(c.get())) targets.emplace_back(Ref<Component>(c.get()), handler);
    bool called = false;
    for (auto& [component, handler] : targets) {
      if (!component || !Receives(*component) || !Receives(component->gameObject())) continue;
      called = true;
      try {
        (handler->*method)(data);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("exception in a pointer handler: ") + e.what());
      } catch (...) {
        Debug::LogError("unknown exception in a pointer handler");
      }
    }
    return called;
  }

  // Execute on the object's event handler for H (see GetEventHandler); returns that object or null.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data, Method<H> method) {
    GameObject* handler = GetEventHandler<H>(object);
    if (handler) Execute<H>(handler, data, method);
    return handler;
  }

 private:
  static bool Receives(const GameObject& object) {
    return object.IsAlive() && !object.IsDestroyRequested() && object.ActiveInHierarchy();
  }
  static bool Receives(const Component& component) {
    if (!component.IsAlive() || component.IsDestroyRequested()) return false;
    auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return !behaviour || behaviour->IsActiveAndEnabled();
  }
};

}  // namespace Engine
