/*
 * Builds the log line for an exception that a behaviour's callback let out.
 */
#include "engine/core/CallbackGuard.h"

#include <string>
#include <typeinfo>

#include "engine/core/TypeName.h"
#include "engine/log/Debug.h"

namespace Engine {

void CallbackGuard::Report(const Behaviour& behaviour, const char* what, const char* message) {
  // Behaviour is polymorphic, so typeid yields the object's real class, not Behaviour.
  const std::string where = TypeName::Of(typeid(behaviour)) + "." + what + " of '" + behaviour.name() + "'";
  if (message != nullptr) {
    Debug::LogError("exception in " + where + ": " + message);
  } else {
    Debug::LogError("unknown exception in " + where);
  }
}

}  // namespace Engine
