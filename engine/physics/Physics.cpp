#include "engine/physics/Physics.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {

// Which context has which world. The world is owned by its FixedStep hook, so it lives exactly as
// long as the context keeps its hooks, and leaves this table when destroyed.
std::vector<std::pair<const Context*, PhysicsWorld*>>& Worlds() {
  static std::vector<std::pair<const Context*, PhysicsWorld*>> worlds;
  return worlds;
}

}  // namespace

PhysicsWorld& Physics::Install(Context& context) {
  if (PhysicsWorld* existing = WorldOf(context)) return *existing;
  std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(context));
  Worlds().emplace_back(&context, world.get());
  context.AddHook(FramePhase::FixedStep, [world] { world->Step(world->context().Clock().FixedDeltaTime()); });
  return *world;
}

PhysicsWorld* Physics::WorldOf(const Context& context) {
  for (const auto& [owner, world] : Worlds()) {
    if (owner == &context) return world;
  }
  return nullptr;
}

PhysicsWorld* Physics::Current() {
  Context* context = Context::Current();
  return context ? WorldOf(*context) : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
  PhysicsWorld* world = Current();
  if (world == nullptr) return std::nullopt;
  return world->Raycast(ray, maxDistance, layerMask, triggers);
}

void Physics::Forget(const PhysicsWorld& world) {
  std::erase_if(Worlds(), [&](const auto& entry) { return entry.second == &world; });
}

}  // namespace Engine
