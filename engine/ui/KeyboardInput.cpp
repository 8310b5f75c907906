/*
 * Hands key presses and typed text to subscribers without a queue, and registers a reset that
 * drops those subscribers.
 */
#include "engine/ui/KeyboardInput.h"

#include <algorithm>

#include "engine/core/StaticFacades.h"

namespace Engine {
namespace {
const StaticFacades::Registrar registrar("Engine::KeyboardInput", [] { KeyboardInput::ResetStaticState(); });
}  // namespace

void KeyboardInput::PressKey(Key key) {
  KeyPressed.Raise(key);
}

void KeyboardInput::EnterText(const std::string& text) {
  if (text.empty()) return;
  // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they would
  // count as control characters.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return;
  TextEntered.Raise(text);
}

void KeyboardInput::ResetStaticState() {
  KeyPressed.Clear();
  TextEntered.Clear();
}

}  // namespace Engine
