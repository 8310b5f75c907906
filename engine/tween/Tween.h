#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/ValueDriver.h"

namespace Engine {

class TweenManager;
struct TweenSlot;

// A handle to a tween (or sequence) in a TweenManager: cheap to copy, never keeps the tween alive.
// Every call on a handle whose tween is gone (killed, completed, manager destroyed) does nothing and
// the queries read false/zero. Setters chain: Tweens::Move(t, to, 1).SetEase(Ease::InSine).SetDelay(1).
//
// Settings that shape the start (delay, relative, speed-based, From) take effect only before the
// tween starts, i.e. before the first update after its delay. A tween nested in a sequence is driven
// by the sequence: playback controls on it (Kill, Pause, Goto...) are refused with a warning.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;

  // Alive: not yet killed (a completed tween is killed at once unless SetAutoKill(false)).
  bool IsActive() const;
  bool IsPlaying() const;   // alive, not paused, not complete
  bool IsComplete() const;  // reached its end (seen in OnComplete, or with auto-kill off)
  bool IsNested() const;    // owned by a sequence
  // Seconds played after the delay; with includeLoops false, within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinite when endless). A speed-based tween knows it once started.
  float Duration(bool includeLoops = false) const;
  float Delay() const;
  int CompletedLoops() const;
  const void* Target() const;

  Tween& SetEase(Ease ease);
  // Back: overshoot; Elastic: amplitude and period.
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = NAN);
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  // loops -1 repeats forever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: the tween runs on unscaled (real) time and keeps going at time scale 0.
  Tween& SetUpdate(bool ignoreTimeScale);
  // The duration given at creation becomes a speed in units (degrees for rotations) per second.
  Tween& SetSpeedBased(bool speedBased = true);
  // The end value becomes an offset from the start value (read when the tween starts).
  Tween& SetRelative(bool relative = true);
  // Values are rounded to whole units.
  Tween& SetSnapping(bool snapping = true);
  // False: a completed tween stays alive (IsComplete) until killed, and can be restarted.
  Tween& SetAutoKill(bool autoKill);
  // Identity for manager-level Kill/Complete/IsTweening; a life token also kills the tween silently
  // (no setter, no callbacks) once it expires.
  Tween& SetTarget(const void* target);
  Tween& SetTarget(const void* target, std::weak_ptr<const void> lifeToken);
  // An object (its address, and its LifeToken() when it has one) or a Ref to one.
  template <class T>
  requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) Tween& SetTarget(const T& object) {
    if constexpr (TweenTargets::Handle<T>) {
      if (object.Get() == nullptr) return SetTarget(static_cast<const void*>(nullptr));
      return SetTarget(*object.Get());
    } else if constexpr (TweenTargets::HasLifeToken<T>) {
      return SetTarget(static_cast<const void*>(&object), object.LifeToken());
    } else {
      return SetTarget(static_cast<const void*>(&object));
    }
  }
  Tween& SetLifeToken(std::weak_ptr<const void> lifeToken);
  Tween& SetId(std::string id);
  // Starts from `from` instead of the current value; the target jumps there at once. V must be the
  // tween's value type (float, int, Vector2/3/4, Quaternion, Color), else a warning is logged.
  template <class V>
  Tween& SetFrom(const V& from) {
    TweenDriver* driver = PendingDriver("SetFrom");
    if (driver == nullptr) return *this;
    auto* typed = dynamic_cast<ValueDriver<V>*>(driver);
    if (typed == nullptr) {
      WarnWrongType("SetFrom");
      return *this;
    }
    typed->SetFrom(from);
    ShowFrom();
    return *this;
  }

  Tween& OnStart(Callback callback);         // once, when the delay has passed
  Tween& OnUpdate(Callback callback);        // after every update that moved it
  Tween& OnStepComplete(Callback callback);  // at the end of each loop
  Tween& OnComplete(Callback callback);      // once, at the end of the last loop
  Tween& OnKill(Callback callback);          // when killed, also after completing (not when its target died)

  // complete = true jumps to the end first (OnComplete runs), then kills.
  void Kill(bool complete = false);
  // Jumps to the end of the last loop (of the current loop when endless) and runs OnComplete.
  void Complete();
  void Pause();
  void Play();
  // Back to the start value and playing; the delay runs again when includeDelay.
  void Restart(bool includeDelay = true);
  // Jumps to `time` seconds after the delay (loops included) without update callbacks; pauses unless
  // andPlay. Reaching the end completes the tween.
  void Goto(float time, bool andPlay = false);

  friend bool operator==(const Tween& a, const Tween& b) {
    return a._manager == b._manager && a._index == b._index && a._generation == b._generation;
  }

 protected:
  friend class TweenManager;
  Tween(TweenManager* manager, std::weak_ptr<const void> managerLife, uint32_t index, uint32_t generation)
      : _manager(manager), _managerLife(std::move(managerLife)), _index(index), _generation(generation) {}

  TweenSlot* Slot() const;
  TweenManager* Manager() const { return _manager; }
  uint32_t Index() const { return _index; }
  uint32_t Generation() const { return _generation; }

 private:
  TweenDriver* PendingDriver(const char* what) const;
  void WarnWrongType(const char* what) const;
  void ShowFrom();

  TweenManager* _manager = nullptr;
  std::weak_ptr<const void> _managerLife;
  uint32_t _index = 0;
  uint32_t _generation = 0;
};

}  // namespace Engine
