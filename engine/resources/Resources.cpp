/*
 * Forwards static calls to one process-wide bound store, returning an empty result when none is
 * bound.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Context.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {
// Not owned: whoever binds a store must keep it alive until another, or null, is bound.
ResourceStore* g_store = nullptr;

// Logs the failed call by name, leaving callers to handle the null.
ResourceStore* Store(const char* what) {
  if (!g_store) Debug::LogError(std::string("Resources.") + what + ": no resources are bound");
  return g_store;
}
}  // namespace

void Resources::Bind(ResourceStore* store) {
  g_store = store;
}
ResourceStore* Resources::Bound() {
  return g_store;
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
  ResourceStore* store = Store("Instantiate");
  Context* context = Context::Current();
  // A missing store has been logged by now, but a missing context returns null without a message
  // here.
  if (!store || !context) return nullptr;
  return store->Instantiate(path, context->scene(), parent);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  ResourceStore* store = Store("LoadText");
  return store ? store->LoadText(path) : std::nullopt;
}

std::vector<ResourceStore::TextAsset> Resources::LoadAllText(std::string_view folder) {
  ResourceStore* store = Store("LoadAllText");
  return store ? store->LoadAllText(folder) : std::vector<ResourceStore::TextAsset>{};
}

}  // namespace Engine
