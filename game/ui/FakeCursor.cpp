/*
 * Moves its object to the pointer on each update and lets keys step through the drawn cursors or
 * swap them with the system pointer. Stepping goes through ShowCurrent, while space toggles only
 * the current image and flips _enabled.
 */
#include "game/ui/FakeCursor.h"

#include "engine/math/Vector3.h"
#include "engine/ui/PointerInput.h"

void FakeCursor::OnEnable() {
  ShowSystemPointer(false);
  ShowCurrent();
  _enabled = true;
}

void FakeCursor::OnDisable() {
  ShowSystemPointer(true);
}

Engine::GameObject* FakeCursor::Current() const {
  // The index can be set from outside without a check, so one out of range means no cursor.
  if (currentCursor < 0 || currentCursor >= static_cast<int>(_cursors.size())) return nullptr;
  return _cursors[static_cast<size_t>(currentCursor)].Get();
}

void FakeCursor::ShowCurrent() {
  for (const auto& cursor : _cursors) {
    if (cursor) cursor->SetActive(false);
  }
  if (Engine::GameObject* current = Current()) current->SetActive(true);
}

void FakeCursor::Update() {
  const Engine::Vector2 pointer = Engine::PointerInput::LastPosition();
  transform().SetPosition(Engine::Vector3(pointer.x, pointer.y, 0.0f));

  const int count = static_cast<int>(_cursors.size());
  if (KeyDown(Key::K)) {
    // Adding count keeps the remainder from going negative: with 3 cursors, index 0 steps back to
    // (0 - 1 + 3) % 3 = 2. An empty list is handled apart, since a remainder by zero is undefined.
    currentCursor = count == 0 ? 0 : (currentCursor - 1 + count) % count;
    ShowCurrent();
  } else if (KeyDown(Key::L)) {
    currentCursor = count == 0 ? 0 : (currentCursor + 1) % count;
    ShowCurrent();
  } else if (KeyDown(Key::Space)) {
    Engine::GameObject* current = Current();
    if (_enabled) {
      ShowSystemPointer(true);
      if (current) current->SetActive(false);
    } else {
      ShowSystemPointer(false);
      if (current) current->SetActive(true);
    }
    _enabled = !_enabled;
  }
}
