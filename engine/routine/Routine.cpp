/*
 * Owns a coroutine frame: a move empties the source's handle, so that two routines don't destroy
 * the same frame.
 */
#include "engine/routine/Routine.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, {});
    _name = std::move(other._name);
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

Routine Routine::Named(std::string name) && {
  _name = std::move(name);
  return std::move(*this);
}

}  // namespace Engine
