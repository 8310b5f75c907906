#pragma once

namespace Engine {

// Whether a physics query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

}  // namespace Engine
