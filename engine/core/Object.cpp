/*
 * Gives each object a rising instance id and its liveness token.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<char>(0)), _instanceId(g_nextInstanceId++) {}

Object::~Object() = default;

}  // namespace Engine
