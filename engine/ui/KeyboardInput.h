#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Engine {

// The keys the game listens to; every other key is Other (its text still comes as TextEntered).
enum class Key { Other, Escape, Enter, Backspace, Tab, Up, Down, Left, Right, F1 };

// The seam between the platform and keyboard users: the platform raises a key press (not its
// repeats) and the text a key typed as they arrive, between frames. Both events keep their
// subscribers until the StaticFacades reset.
class KeyboardInput {
 public:
  KeyboardInput() = delete;

  static inline Event<Key> KeyPressed;
  // UTF-8 text typed (one character, usually); never empty.
  static inline Event<const std::string&> TextEntered;

  static void PressKey(Key key);
  // Empty text and text with control characters are dropped.
  static void EnterText(const std::string& text);

  static void ResetStaticState();
};

}  // namespace Engine
