#pragma once

#include "tq/ZelTqControllerBase.h"

namespace ZelkoGames {

// This game's backend controller, the component placed in its scene.
class ZelTqController : public ZelkoTQ::ZelTqControllerBase {};

}  // namespace ZelkoGames
