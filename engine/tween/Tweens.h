/*
 * Turns a call on an object into a getter and a setter that capture its address, wraps them in a
 * driver, has the bound manager create the tween, and tags that tween with its target. Simple
 * properties go through To; paths and punches build their own driver and go through the private
 * Create. Both end in Attach, which is what later lets the by-target calls find the tween. Those
 * calls reduce an object or a Ref to a plain address and pass it to the manager. The captured
 * addresses are raw, so a target must neither move in memory nor die while its tween can still
 * run, unless its LifeToken() ends the tween first.
 */
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/PathDriver.h"
#include "engine/tween/PathType.h"
#include "engine/tween/PunchDriver.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"

namespace Engine {

// Static facade over the running context's TweenManager (the context binds it, like Time).
//
// The shortcuts work on any object with the property's getter and setter: the tween's target is the
// object's address (for Kill/Complete/IsTweening by target) and, when the object has LifeToken(), the
// tween dies silently with it. Start values are read when the tween starts (after its delay). With no
// manager bound, creators log an error and return a dead handle.
class Tweens {
 public:
  // Has to run before the first creator call, since creators look the manager up at the moment of
  // the call and do not queue anything for later.
  static void Bind(TweenManager* manager);
  // Null when nothing is bound; unlike the creators, asking logs nothing.
  static TweenManager* Bound();

  // ---- Values
  template <class V>
  static Tween To(std::type_identity_t<std::function<V()>> getter,
                  std::type_identity_t<std::function<void(V)>> setter, V endValue, float duration) {
    // V is deduced from endValue alone, because type_identity_t keeps the two callables out of
    // deduction; that is why plain lambdas convert here. Shortcuts built on this function log
    // under the name "To" when no manager is bound.
    TweenManager* manager = Require("To");
    return manager ? manager->To<V>(std::move(getter), std::move(setter), endValue, duration) : Tween();
  }
  // Both ends take part in deducing V and must have the same type: Value(0, 1.0f, ...) does not
  // compile, while Value(0.0f, 1.0f, ...) does.
  template <class V>
  static Tween Value(V from, V to, float duration, std::type_identity_t<std::function<void(V)>> onUpdate) {
    TweenManager* manager = Require("Value");
    return manager ? manager->Value<V>(from, to, duration, std::move(onUpdate)) : Tween();
  }
  // Nothing here ties the callback to an object, so whatever it captures must stay valid until it
  // has fired or the returned handle has been killed.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
  // The return type is written Engine::Sequence because inside this class the plain name Sequence
  // means this function.
  static Engine::Sequence Sequence();

  // ---- Positions
  template <TweenTargets::HasPosition T>
  static Tween Move(T& target, Vector3 to, float duration) {
    // The lambdas capture the object's address by value, not the reference parameter, which is
    // gone once this call returns. The explicit Vector3 accepts a Position() that returns
    // something merely convertible to it, as the concept allows.
    return Attach(To<Vector3>([t = &target] { return Vector3(t->Position()); },
                              [t = &target](Vector3 v) { t->SetPosition(v); }, to, duration),
                  target);
  }
  // The single-axis forms leave the other components to whoever else writes them, so MoveX and
  // MoveY can run on one object at the same time. Move sets all three components and would
  // overwrite them.
  template <TweenTargets::HasPosition T>
  static Tween MoveX(T& target, float to, float duration) {
    return MoveAxis(target, 0, to, duration);
  }
  template <TweenTargets::HasPosition T>
  static Tween MoveY(T& target, float to, float duration) {
    return MoveAxis(target, 1, to, duration);
  }
  template <TweenTargets::HasPosition T>
  static Tween MoveZ(T& target, float to, float duration) {
    return MoveAxis(target, 2, to, duration);
  }
  template <TweenTargets::HasLocalPosition T>
  static Tween LocalMove(T& target, Vector3 to, float duration) {
    return Attach(To<Vector3>([t = &target] { return Vector3(t->LocalPosition()); },
                              [t = &target](Vector3 v) { t->SetLocalPosition(v); }, to, duration),
                  target);
  }
  template <TweenTargets::HasLocalPosition T>
  static Tween LocalMoveX(T& target, float to, float duration) {
    return LocalMoveAxis(target, 0, to, duration);
  }
  template <TweenTargets::HasLocalPosition T>
  static Tween LocalMoveY(T& target, float to, float duration) {
    return LocalMoveAxis(target, 1, to, duration);
  }
  template <TweenTargets::HasLocalPosition T>
  static Tween LocalMoveZ(T& target, float to, float duration) {
    return LocalMoveAxis(target, 2, to, duration);
  }
  template <TweenTargets::HasAnchoredPosition T>
  static Tween AnchorPos(T& target, Vector2 to, float duration) {
    return Attach(To<Vector2>([t = &target] { return Vector2(t->AnchoredPosition()); },
                              [t = &target](Vector2 v) { t->SetAnchoredPosition(v); }, to, duration),
                  target);
  }
  template <TweenTargets::HasAnchoredPosition T>
  static Tween AnchorPosX(T& target, float to, float duration) {
    return AnchorAxis(target, 0, to, duration);
  }
  template <TweenTargets::HasAnchoredPosition T>
  static Tween AnchorPosY(T& target, float to, float duration) {
    return AnchorAxis(target, 1, to, duration);
  }
  // Through the waypoints, starting from the current world position.
  template <TweenTargets::HasPosition T>
  static Tween Path(T& target, std::vector<Vector3> waypoints, float duration,
                    PathType type = PathType::Linear) {
    // The driver is built before the manager is looked up, so the waypoints are moved into it even
    // when nothing is bound and a dead handle comes back.
    return Attach(Create(std::make_unique<PathDriver>([t = &target] { return Vector3(t->Position()); },
                                                      [t = &target](Vector3 v) { t->SetPosition(v); },
                                                      std::move(waypoints), type),
                         duration, "Path"),
                  target);
  }
  template <TweenTargets::HasLocalPosition T>
  static Tween LocalPath(T& target, std::vector<Vector3> waypoints, float duration,
                         PathType type = PathType::Linear) {
    return Attach(Create(std::make_unique<PathDriver>([t = &target] { return Vector3(t->LocalPosition()); },
                                                      [t = &target](Vector3 v) { t->SetLocalPosition(v); },
                                                      std::move(waypoints), type),
                         duration, "LocalPath"),
                  target);
  }

  // ---- Scale
  template <TweenTargets::HasLocalScale T>
  static Tween Scale(T& target, Vector3 to, float duration) {
    return Attach(To<Vector3>([t = &target] { return Vector3(t->LocalScale()); },
                              [t = &target](Vector3 v) { t->SetLocalScale(v); }, to, duration),
                  target);
  }
  template <TweenTargets::HasLocalScale T>
  static Tween Scale(T& target, float to, float duration) {
    // Uniform scale: 2 becomes (2, 2, 2). The start is still read per component, so a non-uniform
    // scale such as (1, 2, 4) evens out over the tween.
    return Scale(target, Vector3(to, to, to), duration);
  }
  // Springs the local scale out by `punch` and back to where it was.
  template <TweenTargets::HasLocalScale T>
  static Tween PunchScale(T& target, Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f) {
    // The duration goes in twice, once to the driver, which is constructed before any tween
    // exists, and once to the manager as the tween's length. Pass the same figure to both.
    return Attach(
        Create(std::make_unique<PunchDriver<Vector3>>([t = &target] { return Vector3(t->LocalScale()); },
                                                      [t = &target](Vector3 v) { t->SetLocalScale(v); },
                                                      punch, duration, vibrato, elasticity),
               duration, "PunchScale"),
        target);
  }
  template <TweenTargets::HasLocalPosition T>
  static Tween PunchPosition(T& target, Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f) {
    return Attach(
        Create(std::make_unique<PunchDriver<Vector3>>([t = &target] { return Vector3(t->LocalPosition()); },
                                                      [t = &target](Vector3 v) { t->SetLocalPosition(v); },
                                                      punch, duration, vibrato, elasticity),
               duration, "PunchPosition"),
        target);
  }

  // ---- Rotation (Euler angles in degrees). Fast turns the shortest way; FastBeyond360 tweens the
  // angles themselves, so SetRelative() by (0, 0, 360) spins once around.
  template <TweenTargets::HasRotation T>
  static Tween Rotate(T& target, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast) {
    // Converting to a quaternion drops whole turns: a z of 370 ends like 10, and 360 from an
    // unrotated start does not turn at all.
    if (mode == RotateMode::Fast) return RotateQuaternion(target, Quaternion::Euler(euler), duration);
    // Each angle is interpolated on its own, with no wrapping: from a z read as 350 to a target of
    // 10 it turns back through 340 degrees instead of forward through 20. The start angles are
    // derived from the quaternion, so they may differ from the ones the rotation was once set
    // with.
    return Attach(
        To<Vector3>([t = &target] { return Quaternion(t->Rotation()).EulerAngles(); },
                    [t = &target](Vector3 v) { t->SetRotation(Quaternion::Euler(v)); }, euler, duration),
        target);
  }
  template <TweenTargets::HasLocalRotation T>
  static Tween LocalRotate(T& target, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast) {
    if (mode == RotateMode::Fast) return LocalRotateQuaternion(target, Quaternion::Euler(euler), duration);
    // Prefers the target's own Euler angles when it offers them, which avoids deriving angles from
    // a quaternion on reading and converting them back on writing. The choice is made at compile
    // time from the static type T.
    if constexpr (TweenTargets::HasLocalEulerAngles<T>) {
      return Attach(To<Vector3>([t = &target] { return Vector3(t->LocalEulerAngles()); },
                                [t = &target](Vector3 v) { t->SetLocalEulerAngles(v); }, euler, duration),
                    target);
    } else {
      return Attach(To<Vector3>([t = &target] { return Quaternion(t->LocalRotation()).EulerAngles(); },
                                [t = &target](Vector3 v) { t->SetLocalRotation(Quaternion::Euler(v)); },
                                euler, duration),
                    target);
    }
  }
  template <TweenTargets::HasRotation T>
  static Tween RotateQuaternion(T& target, Quaternion to, float duration) {
    // The end rotation is used as given, so a caller who already has a quaternion skips the Euler
    // conversion that Rotate makes.
    return Attach(To<Quaternion>([t = &target] { return Quaternion(t->Rotation()); },
                                 [t = &target](Quaternion q) { t->SetRotation(q); }, to, duration),
                  target);
  }
  template <TweenTargets::HasLocalRotation T>
  static Tween LocalRotateQuaternion(T& target, Quaternion to, float duration) {
    return Attach(To<Quaternion>([t = &target] { return Quaternion(t->LocalRotation()); },
                                 [t = &target](Quaternion q) { t->SetLocalRotation(q); }, to, duration),
                  target);
  }

  // ---- Colour and alpha
  template <TweenTargets::HasColor T>
  static Tween Color(T& target, Engine::Color to, float duration) {
    // Engine::Color is spelled out because the plain name Color means this function within the
    // class. The tween writes all four channels, alpha included, so a Fade through the colour of
    // the same object competes with it, and whichever updates later in the frame wins the alpha.
    return Attach(To<Engine::Color>([t = &target] { return Engine::Color(t->Color()); },
                                    [t = &target](Engine::Color c) { t->SetColor(c); }, to, duration),
                  target);
  }
  // The target's Alpha() (a canvas group) when it has one, else the alpha of its Color().
  template <class T>
  requires TweenTargets::HasAlpha<T> || TweenTargets::HasColor<T>
  static Tween Fade(T& target, float to, float duration) {
    // Alpha() is tested first, so a type with both properties fades through SetAlpha and its
    // colour stays untouched.
    if constexpr (TweenTargets::HasAlpha<T>) {
      return Attach(To<float>([t = &target] { return static_cast<float>(t->Alpha()); },
                              [t = &target](float a) { t->SetAlpha(a); }, to, duration),
                    target);
    } else {
      return Attach(To<float>([t = &target] { return Engine::Color(t->Color()).a; },
                              [t = &target](float a) {
                                // The colour is read afresh on every write and only its alpha
                                // replaced, so changes made to red, green or blue during the fade
                                // survive.
                                Engine::Color c = t->Color();
                                c.a = a;
                                t->SetColor(c);
                              },
                              to, duration),
                    target);
    }
  }
  template <TweenTargets::HasFillAmount T>
  static Tween FillAmount(T& target, float to, float duration) {
    // No clamping happens here: with an ease that overshoots, such as Back, a tween from 0 to 1
    // can pass the setter values above 1 before it settles.
    return Attach(To<float>([t = &target] { return static_cast<float>(t->FillAmount()); },
                            [t = &target](float f) { t->SetFillAmount(f); }, to, duration),
                  target);
  }

  // ---- By target (see TweenManager). Objects are identified by their address; a Ref means the
  // object it points to (a dead Ref matches nothing).
  static int Kill(const void* target, bool complete = false);
  static int Complete(const void* target);
  static bool IsTweening(const void* target);
  static int PlayingCount(const void* target);
  // Reaches every tween of the bound manager, including those made without this facade or without
  // a target.
  static int KillAll(bool complete = false);
  // Raw pointers and nullptr are excluded so that they take the const void* overload; otherwise
  // the address of the pointer variable itself would be looked up. Tween handles are excluded
  // because a handle's own address is not the target of its tween.
  template <class T>
  requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T> &&
           !std::derived_from<T, Tween>) static int Kill(const T& target, bool complete = false) {
    // Address returns const void*, so this call picks the non-template overload and does not
    // recurse.
    return Kill(Address(target), complete);
  }
  template <class T>
  requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T> &&
           !std::derived_from<T, Tween>) static int Complete(const T& target) {
    return Complete(Address(target));
  }
  template <class T>
  requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T> &&
           !std::derived_from<T, Tween>) static bool IsTweening(const T& target) {
    return IsTweening(Address(target));
  }
  template <class T>
  requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T> &&
           !std::derived_from<T, Tween>) static int PlayingCount(const T& target) {
    return PlayingCount(Address(target));
  }

 private:
  // The text is the shortcut's name for the log line; the result may be null, and each caller has
  // to check it.
  static TweenManager* Require(const char* what);
  static Tween Create(std::unique_ptr<TweenDriver> driver, float duration, const char* what);

  template <class T>
  static const void* Address(const T& target) {
    // A handle is looked through to its object, and a null result then matches nothing. For other
    // types the address follows the static type of the reference: with multiple inheritance, a
    // reference to a second base can yield a different address from the full object, so look a
    // tween up through the same type it was created with.
    if constexpr (TweenTargets::Handle<T>) {
      return static_cast<const void*>(target.Get());
    } else {
      return static_cast<const void*>(&target);
    }
  }
  template <class T>
  static Tween Attach(Tween tween, T& target) {
    // Also runs on the dead handle that To or Create returns when no manager is bound, so
    // SetTarget must accept one.
    return tween.SetTarget(target);
  }
  template <class T>
  static Tween MoveAxis(T& target, int axis, float to, float duration) {
    return Attach(To<float>([t = &target, axis] { return Vector3(t->Position())[axis]; },
                            [t = &target, axis](float value) {
                              // Reads the whole position, replaces one component and writes it
                              // back. With a position of (1, 2, 3), axis 1 and value 5, the setter
                              // gets (1, 5, 3). The read must happen on each write: a copy kept
                              // from creation would undo movement on the other axes. The axis is
                              // not checked, so callers keep it within 0 to 2.
                              Vector3 p = t->Position();
                              p[axis] = value;
                              t->SetPosition(p);
                            },
                            to, duration),
                  target);
  }
  template <class T>
  static Tween LocalMoveAxis(T& target, int axis, float to, float duration) {
    // Works in local space throughout; reading one space and writing the other would shift any
    // object whose parent is not at the origin.
    return Attach(To<float>([t = &target, axis] { return Vector3(t->LocalPosition())[axis]; },
                            [t = &target, axis](float value) {
                              Vector3 p = t->LocalPosition();
                              p[axis] = value;
                              t->SetLocalPosition(p);
                            },
                            to, duration),
                  target);
  }
  template <class T>
  static Tween AnchorAxis(T& target, int axis, float to, float duration) {
    // A Vector2 has two components, so only axis 0 or 1 is valid here.
    return Attach(To<float>([t = &target, axis] { return Vector2(t->AnchoredPosition())[axis]; },
                            [t = &target, axis](float value) {
                              Vector2 p = t->AnchoredPosition();
                              p[axis] = value;
                              t->SetAnchoredPosition(p);
                            },
                            to, duration),
                  target);
  }
};

}  // namespace Engine
