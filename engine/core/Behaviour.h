#pragma once

#include <cstdint>

#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace Engine {

class Collider;
struct Collision;

// A component with the engine's notifications. Order for one component: Awake (once, when its
// object is first active), OnEnable, Start (once, just before its first FixedUpdate or Update),
// FixedUpdate / Update / LateUpdate each frame while enabled, OnDisable, OnDestroy (only if it
// was awoken). An exception thrown from any of them is logged and the frame goes on.
class Behaviour : public Component {
 public:
  bool Enabled() const { return _enabled; }
  // Runs OnEnable / OnDisable at once when the object is active.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  Behaviour* AsBehaviour() final { return this; }

  // Runs the routine's body now up to its first yield; it then advances once per frame after
  // Update and dies (without further code) when this object is deactivated or destroyed.
  // Refused, with an error in the log and an empty handle, when the object is inactive.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

 protected:
  Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Scene;
  friend class GameObject;

  // The per-frame notifications. The base versions do nothing and say so, and the scene stops calling
  // a behaviour's notification once its base version ran: a crowd of behaviours that only animate or
  // collide costs no call per frame. Private, so that an override cannot call them (which would stop
  // its own notification).
  enum BaseCallback : uint8_t { BaseFixedUpdate = 1, BaseUpdate = 2, BaseLateUpdate = 4 };
  virtual void FixedUpdate() { _baseCallbacks |= BaseFixedUpdate; }
  virtual void Update() { _baseCallbacks |= BaseUpdate; }
  virtual void LateUpdate() { _baseCallbacks |= BaseLateUpdate; }

  enum class EnableState { Disabled, Enabling, Enabled };

  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _startQueued = false;
  EnableState _enableState = EnableState::Disabled;
  size_t _sceneSlot = ~size_t{0};  // index in the scene's list of behaviours
  uint8_t _baseCallbacks = 0;      // BaseCallback bits: the base notifications that have run
};

}  // namespace Engine
