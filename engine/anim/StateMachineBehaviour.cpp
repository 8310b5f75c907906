/*
 * Defines the virtual destructor that lets derived behaviours be deleted through a base pointer.
 */
#include "engine/anim/StateMachineBehaviour.h"

namespace Engine {

StateMachineBehaviour::~StateMachineBehaviour() = default;

}  // namespace Engine
