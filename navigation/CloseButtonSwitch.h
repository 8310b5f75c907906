#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ZelkoNavigation {

// A view's close button and the objects that belong to it, shown and hidden together; while shown, its
// clicks go to the view. Popups and overlays show it only while they are fully open.
class CloseButtonSwitch {
 public:
  // Does nothing without a button. Hiding drops the click handler; showing installs `onClick`.
  void Set(Engine::Button* button, const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool visible,
           std::function<void()> onClick);

 private:
  Engine::EventToken _listener;
};

}  // namespace ZelkoNavigation
