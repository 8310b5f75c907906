/*
 * Turns the event system's pointer callbacks into static events, gated by two flags: _active, the
 * on/off switch, and _joystickEnabled, set once the finger has moved far enough. A begun drag
 * starts a keyed routine that polls the second flag; Drag sets it, and the routine's completion
 * raises DragBegin or, while switched off, keeps the start in _cachedEvent for a later step to
 * announce. Pointer up and Toggle cancel that routine, so a wait never outlives its press.
 */
#include "game/input/InputController.h"

#include <string>
#include <utility>

#include "coroutine/CoroutineController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticFacades.h"
#include "engine/math/Quaternion.h"
#include "engine/routine/Wait.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Screen.h"

namespace CpiTemplate::Game::Scripts {

using Engine::PointerEventData;
using Engine::Vector2;
using Engine::Vector3;
using ZelkoCoroutine::CoroutineController;

namespace {

const std::string& JoystickKey() {
  static const std::string key(InputController::WaitJoystickCoroutineKey);
  return key;
}

Vector3 Flat(Vector2 v) {
  return Vector3(v.x, v.y, 0.0f);
}

}  // namespace

void InputController::SetMultiTouchEnabled(bool enabled) {
  _multiTouchEnabled = enabled;
  if (_created) Engine::PointerInput::SetMultiTouchEnabled(enabled);
}

void InputController::OnAwake() {
  _created = true;
  Engine::PointerInput::SetMultiTouchEnabled(_multiTouchEnabled);
}

void InputController::Start() {
  _joystickEnabled = false;
  _idle = false;
  _halfScreen = Vector2(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                        static_cast<float>(Engine::Screen::Height()) * 0.5f);
}

Engine::Camera* InputController::MainCamera() {
  if (!_mainCamera) _mainCamera = Engine::Camera::Main();
  return _mainCamera.Get();
}

// With a 1000 x 2000 screen, a press at (200, 1000) and the finger at (250, 1000), LocalJoystick
// gives (50, 0), ScreenSpace (-250, 0) and ScaledScreenSpace (0.25, 0.5). Nothing is normalised.
Vector2 InputController::CalculateInputDirection(const PointerEventData& eventData) const {
  switch (_inputType) {
    case Scripts::InputType::LocalJoystick:
      return eventData.position - eventData.pressPosition;
    case Scripts::InputType::ScreenSpace:
      return eventData.position - _halfScreen;
    case Scripts::InputType::ScaledScreenSpace:
      return Vector2(eventData.position.x / static_cast<float>(Engine::Screen::Width()),
                     eventData.position.y / static_cast<float>(Engine::Screen::Height()));
  }
  return eventData.position;
}

void InputController::OnPointerDown(PointerEventData& eventData) {
  // PointerDown handlers still read IsPressed() as false; Pressed handlers already read true.
  if (_active) PointerDown.Raise(eventData.pressPosition);
  _isPressed = true;
  Pressed.Raise(true);
}

Engine::Routine InputController::WaitForJoystick(Engine::Ref<InputController> self) {
  // Checked once per frame; a controller destroyed meanwhile ends the wait.
  while (self && !self->_joystickEnabled) co_yield Engine::Wait::NextFrame();
}

void InputController::OnBeginDrag(PointerEventData& eventData) {
  Engine::Ref<InputController> self(this);
  // Copied because the completion runs after this call, when the event system's record may have
  // moved on.
  PointerEventData beginEvent = eventData;
  CoroutineController::StartCoroutine(WaitForJoystick(self).Named("InputController.WaitForJoystick"),
                                      JoystickKey(), true, [self, beginEvent](bool stopped) {
                                        if (self) self->OnJoystickWaitFinished(stopped, beginEvent);
                                      });
}

void InputController::OnJoystickWaitFinished(bool stopped, const PointerEventData& beginEvent) {
  if (stopped) return;
  _idle = false;
  if (_active) {
    _lastBeginEvent = beginEvent;
    DragBegin.Raise(Flat(beginEvent.pressPosition));
  } else {
    _cachedEvent = beginEvent;
  }
}

void InputController::OnDrag(PointerEventData& eventData) {
  Drag(eventData);
}

void InputController::Drag(const PointerEventData& eventData) {
  // At 400 dpi the finger must be more than 2 pixels from the press point. The flag then holds
  // until the drag ends or Toggle runs, so returning to the press point does not stop the aiming.
  if (!_joystickEnabled && Vector2::Distance(eventData.position, eventData.pressPosition) >
                               Engine::Screen::Dpi() * InitialInputTreshold) {
    _joystickEnabled = true;
  }

  if (_inputType == Scripts::InputType::ScaledScreenSpace) {
    ScaledDragging.Raise(Flat(CalculateInputDirection(eventData)));
    return;
  }
  if (_inputType != Scripts::InputType::LocalJoystick || _joystickEnabled) {
    const Vector2 direction = CalculateInputDirection(eventData);
    Engine::Camera* camera = MainCamera();
    const float heading = camera ? camera->transform().EulerAngles().y : 0.0f;
    // Screen y becomes world z, turned by the camera's yaw alone, so its pitch never tilts the
    // direction off the ground plane. At heading 0 a drag of (3, 4) gives (3, 0, 4).
    const Vector3 world =
        Engine::Quaternion::Euler(0.0f, heading, 0.0f) * Vector3(direction.x, 0.0f, direction.y);
    if (!_active) return;
    if (_cachedEvent) {
      // Emptied before raising, so a handler that leads back into Drag cannot announce the same
      // start twice.
      _cachedEvent.reset();
      DragBegin.Raise(Flat(eventData.pressPosition));
    }
    Dragging.Raise(eventData.position, eventData.delta);
    DragInProgress.Raise(world, Flat(direction));
  }
}

void InputController::OnEndDrag(PointerEventData& eventData) {
  _joystickEnabled = false;
  _idle = true;
  if (_active) {
    DragEnd.Raise(eventData);
  } else {
    // The drag ended while switched off, so its start must not be announced after switching on.
    _cachedEvent.reset();
  }
}

void InputController::OnPointerUp(PointerEventData& /*eventData*/) {
  if (_active) PointerUp.Raise();
  // A press that never passed the threshold would otherwise leave the routine polling, and the
  // next drag would complete it.
  StopJoystickWait();
  _isPressed = false;
  Pressed.Raise(false);
  _cachedEvent.reset();
}

void InputController::StopJoystickWait() {
  if (CoroutineController::IsCoroutineRunning(JoystickKey()))
    CoroutineController::StopCoroutine(JoystickKey());
}

void InputController::Toggle(bool on) {
  _log.Info(on ? "Input switched on" : "Input switched off", "Toggle");
  _joystickEnabled = false;
  _active = on;
  if (Engine::Image* catcher = _raycastCatcher.Get()) catcher->gameObject().SetActive(on);

  if (on && _isPressed) {
    if (_lastBeginEvent) {
      // The event system's live record, when it still has the finger, says where it is now.
      Engine::EventSystem* events = Engine::EventSystem::Current();
      const PointerEventData* live = events ? events->CurrentPointer() : nullptr;
      Drag(live ? *live : *_lastBeginEvent);
    }
    // Only its presence matters: Drag takes the press position from its own event. Set after the
    // replay, so DragBegin waits for the next real step.
    _cachedEvent = PointerEventData{};
  }
  // After a replay a wait still running would raise a second DragBegin beside the cached one.
  StopJoystickWait();
}

void InputController::Reset() {
  // With the press forgotten, a later Toggle(true) replays nothing, even if the finger is still
  // down.
  _isPressed = false;
  Pressed.Raise(false);
  Toggle(false);
}

namespace {

// A new game starts unpressed and without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar inputControllerRegistrar("InputController", [] {
  InputController::ResetStaticState();
  // A static event added to the class needs its own Clear here.
  InputController::Pressed.Clear();
  InputController::PointerDown.Clear();
  InputController::DragBegin.Clear();
  InputController::Dragging.Clear();
  InputController::DragInProgress.Clear();
  InputController::ScaledDragging.Clear();
  InputController::DragEnd.Clear();
  InputController::PointerUp.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts
