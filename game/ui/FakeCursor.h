#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A drawn cursor that follows the pointer in place of the system one (for screen recordings). K and L
// step through the cursor images, space swaps between the drawn cursor and the system pointer.
//
// The engine has no keyboard or pointer-visibility API yet, so the host hands both in; while they
// are unset no key ever goes down and the system pointer is left alone.
class FakeCursor : public Engine::Behaviour {
 public:
  enum class Key { K, L, Space };
  using KeyDownQuery = std::function<bool(Key key)>;
  using PointerVisibility = std::function<void(bool visible)>;

  void SetKeyDown(KeyDownQuery keyDown) { _keyDown = std::move(keyDown); }
  void SetSystemPointerVisibility(PointerVisibility visibility) {
    _pointerVisibility = std::move(visibility);
  }

  void SetCursors(std::vector<Engine::Ref<Engine::GameObject>> cursors) { _cursors = std::move(cursors); }
  const std::vector<Engine::Ref<Engine::GameObject>>& Cursors() const { return _cursors; }
  // Index of the shown cursor.
  int CurrentCursor() const { return currentCursor; }
  void SetCurrentCursor(int index) { currentCursor = index; }
  // The drawn cursor shows (the system pointer is hidden).
  bool IsEnabled() const { return _enabled; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool KeyDown(Key key) const { return _keyDown && _keyDown(key); }
  void ShowSystemPointer(bool visible) const {
    if (_pointerVisibility) _pointerVisibility(visible);
  }
  // Every cursor hidden, then the current one shown.
  void ShowCurrent();
  Engine::GameObject* Current() const;

  std::vector<Engine::Ref<Engine::GameObject>> _cursors;
  int currentCursor = 0;
  bool _enabled = false;
  KeyDownQuery _keyDown;
  PointerVisibility _pointerVisibility;
};
