/*
 * Toggles a close button with its companion objects and keeps at most one click handler installed
 * through the stored token.
 */
#include "navigation/CloseButtonSwitch.h"

#include <utility>

namespace ZelkoNavigation {

void CloseButtonSwitch::Set(Engine::Button* button,
                            const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool visible,
                            std::function<void()> onClick) {
  if (button == nullptr) return;
  for (const Engine::Ref<Engine::GameObject>& object : objects) {
    if (object) object->SetActive(visible);
  }
  button->gameObject().SetActive(visible);
  // Removed on showing too, so repeated calls with visible true do not stack handlers.
  if (_listener) {
    button->onClick.Remove(_listener);
    _listener = {};
  }
  if (visible) _listener = button->onClick.Add(std::move(onClick));
}

}  // namespace ZelkoNavigation
