/*
 * Forwards game code's scene calls to the current context; when there is none, loading logs an
 * error and returns false, while the name query silently returns an empty string.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Context.h"
#include "engine/log/Debug.h"

namespace Engine {

bool SceneManager::LoadScene(std::string_view name) {
  Context* context = Context::Current();
  if (context == nullptr) {
    Debug::LogError("SceneManager.LoadScene: no running engine context");
    return false;
  }
  return context->LoadScene(name);
}

std::string SceneManager::ActiveSceneName() {
  Context* context = Context::Current();
  return context ? context->ActiveSceneName() : std::string();
}

}  // namespace Engine
