#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/input/InputType.h"
#include "utils/SingletonBehaviour.h"
#include "utils/ZelLog.h"

namespace Engine {
class Camera;
}

namespace CpiTemplate::Game::Scripts {

// Turns the touches on one full-screen invisible catcher image into game-level events: press and
// release, the start of a drag and each drag step, with the drag direction turned into the world by the
// main camera's heading. The event system calls its handlers for the catcher (put the controller on the
// catcher's object or on an ancestor of it: handlers are looked up the parent chain).
//
// For one finger: PointerDown, Pressed(true); DragBegin on the frame after the finger has moved more
// than dpi x 0.005 pixels (and past the event system's own drag threshold); Dragging and DragInProgress
// on each drag step from then on; PointerUp, Pressed(false); DragEnd. Toggle(false) hides the catcher
// and withholds every event but Pressed and ScaledDragging; Toggle(true) during a press replays the
// drag and announces DragBegin again at the next step.
class InputController : public ZelkoUtils::SingletonBehaviour<InputController>,
                        public Engine::IPointerDownHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IEndDragHandler {
 public:
  // The key of the routine that waits for the finger to pass the movement threshold.
  static constexpr std::string_view WaitJoystickCoroutineKey = "WaitForJoystick";
  // The movement threshold, in inches.
  static constexpr float InitialInputTreshold = 0.005f;

  // A finger is down on the catcher.
  static bool IsPressed() { return _isPressed; }

  // On pointer down (true) and pointer up (false), also while switched off.
  static inline Engine::Event<bool> Pressed;
  // pressPosition, on pointer down.
  static inline Engine::Event<Engine::Vector2> PointerDown;
  // (pressPosition.x, pressPosition.y, 0), once the drag has passed the movement threshold.
  static inline Engine::Event<Engine::Vector3> DragBegin;
  // position and delta, on each drag step that counts as aiming.
  static inline Engine::Event<Engine::Vector2, Engine::Vector2> Dragging;
  // The world direction and (direction.x, direction.y, 0), right after Dragging.
  static inline Engine::Event<Engine::Vector3, Engine::Vector3> DragInProgress;
  // (direction.x, direction.y, 0) on each drag step in ScaledScreenSpace mode, also while switched off.
  static inline Engine::Event<Engine::Vector3> ScaledDragging;
  static inline Engine::Event<const Engine::PointerEventData&> DragEnd;
  static inline Engine::Event<> PointerUp;

  // ---- Scene data.
  Scripts::InputType InputType() const { return _inputType; }
  void SetInputType(Scripts::InputType type) { _inputType = type; }
  Engine::Image* RaycastCatcher() const { return _raycastCatcher.Get(); }
  void SetRaycastCatcher(Engine::Image* catcher) { _raycastCatcher = catcher; }
  // Applied to the engine's multi-touch setting when the controller is created (or at once after that).
  bool MultiTouchEnabled() const { return _multiTouchEnabled; }
  void SetMultiTouchEnabled(bool enabled);

  // Switches delivery on or off, showing or hiding the catcher.
  void Toggle(bool on);
  // Releases the press (Pressed(false)) and switches off.
  void Reset();
  // A drag has ended and no new one has properly begun.
  bool Idle() const { return _idle; }
  bool Active() const { return _active; }

  // The direction a drag step gives in the current InputType (see InputType).
  Engine::Vector2 CalculateInputDirection(const Engine::PointerEventData& eventData) const;

  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnEndDrag(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;

  // Forgets the static press state; for tests and restarts within one process.
  static void ResetStaticState() { _isPressed = false; }

 protected:
  void OnAwake() override;
  void Start() override;

 private:
  static Engine::Routine WaitForJoystick(Engine::Ref<InputController> self);
  void OnJoystickWaitFinished(bool stopped, const Engine::PointerEventData& beginEvent);
  static void StopJoystickWait();
  Engine::Camera* MainCamera();
  void Drag(const Engine::PointerEventData& eventData);

  Scripts::InputType _inputType = Scripts::InputType::LocalJoystick;
  Engine::Ref<Engine::Image> _raycastCatcher;
  bool _multiTouchEnabled = false;
  bool _created = false;
  Engine::Ref<Engine::Camera> _mainCamera;
  bool _active = true;
  Engine::Vector2 _halfScreen;
  bool _joystickEnabled = false;
  bool _idle = false;
  std::optional<Engine::PointerEventData> _cachedEvent;
  std::optional<Engine::PointerEventData> _lastBeginEvent;
  ZelkoLog::ZelLog _log{"InputController", ZelkoLog::DebugLevels::Info};

  static inline bool _isPressed = false;
};

}  // namespace CpiTemplate::Game::Scripts
