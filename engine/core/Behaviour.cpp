/*
 * Connects a behaviour's own enabled flag with its scene, and passes coroutine calls on to the
 * context's routine runner with this behaviour as the owner.
 */
#include "engine/core/Behaviour.h"

#include <utility>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Stored even while the object is inactive; only the scene's notification is skipped then.
  _enabled = enabled;
  if (!gameObject().ActiveInHierarchy()) return;
  Scene& scene = gameObject().scene();
  if (enabled) {
    scene.EnableBehaviour(*this);
  } else {
    scene.DisableBehaviour(*this);
  }
}

// The Enabling state counts as active, so the answer can already be true before enabling has
// finished.
bool Behaviour::IsActiveAndEnabled() const {
  return _enabled && gameObject().ActiveInHierarchy() && _enableState != EnableState::Disabled;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  GameObject& go = gameObject();
  // A pending destroy of either the component or its object also refuses the routine, with the
  // same message.
  if (!go.ActiveInHierarchy() || IsDestroyRequested() || go.IsDestroyRequested()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + go.Name() + "' is inactive!");
    return {};
  }
  return go.scene().context().Routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
  gameObject().scene().context().Routines().Stop(handle);
}

void Behaviour::StopCoroutine(std::string_view name) {
  gameObject().scene().context().Routines().StopNamed(this, name);
}

void Behaviour::StopAllCoroutines() {
  gameObject().scene().context().Routines().StopAll(this);
}

}  // namespace Engine
