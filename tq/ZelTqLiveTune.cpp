#include "tq/ZelTqLiveTune.h"

#include "engine/ui/Screen.h"

namespace ZelkoTQ {

ZelTqLiveTune::ZelTqLiveTune()
    : InitialWidth(Engine::Screen::Width()), InitialHeight(Engine::Screen::Height()) {}

}  // namespace ZelkoTQ
