#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// Base of everything the scene owns (game objects and components). An object is alive from its
// creation until the end of the frame in which it was destroyed; after that every Ref to it reads
// null. Closures handed to routines, tweens or events hold a Ref (or LifeToken), never a raw `this`.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // False once the object has been destroyed (at the end of the frame that destroyed it).
  bool IsAlive() const { return static_cast<bool>(_life); }
  // Expires when the object is destroyed; cheap to copy into closures.
  std::weak_ptr<const void> LifeToken() const { return _life; }
  uint64_t InstanceId() const { return _instanceId; }

 protected:
  friend class Scene;
  Object();
  // Called by the scene when the object is finally destroyed: every handle reads null from now on.
  void Expire() { _life.reset(); }

 private:
  std::shared_ptr<const void> _life;
  uint64_t _instanceId;
};

// The engine's liveness test: null and destroyed objects both read as "gone".
inline bool IsAlive(const Object* object) {
  return object != nullptr && object->IsAlive();
}

}  // namespace Engine
