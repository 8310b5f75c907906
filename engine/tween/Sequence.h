#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/tween/Tween.h"

namespace Engine {

// A handle to a sequence: tweens and callbacks placed on one timeline that plays linearly, with its
// own delay, loops (Restart/Yoyo; Incremental plays as Restart) and callbacks. Build it before its
// first update: pieces added after it started are refused with a warning. A tween can join one
// sequence, only before it has been updated; from then on the sequence drives it (its delay and
// loops count as part of its length; endless loops and speed are not allowed inside and are reset).
//
// Manager-level Kill/Complete/IsTweening by target also find a sequence through the targets of the
// tweens inside it. A nested tween whose target died is skipped; the sequence goes on.
class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);                // after everything placed so far
  Sequence& Join(const Tween& tween);                  // together with the last tween placed
  Sequence& Insert(float atTime, const Tween& tween);  // at a fixed time
  Sequence& AppendInterval(float seconds);             // a pause at the end
  Sequence& PrependInterval(float seconds);            // a pause before everything placed so far
  Sequence& AppendCallback(Callback callback);         // called when the playhead reaches the end so far
  Sequence& InsertCallback(float atTime, Callback callback);  // called each time the playhead passes atTime

  // The chainable settings of Tween, returning the sequence.
  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Chain(Tween::SetLoops(loops, type));
  }
  Sequence& SetUpdate(bool ignoreTimeScale) { return Chain(Tween::SetUpdate(ignoreTimeScale)); }
  Sequence& SetAutoKill(bool autoKill) { return Chain(Tween::SetAutoKill(autoKill)); }
  Sequence& SetTarget(const void* target) { return Chain(Tween::SetTarget(target)); }
  Sequence& SetTarget(const void* target, std::weak_ptr<const void> lifeToken) {
    return Chain(Tween::SetTarget(target, std::move(lifeToken)));
  }
  template <class T>
  requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) Sequence& SetTarget(const T& object) {
    return Chain(Tween::SetTarget(object));
  }
  Sequence& SetLifeToken(std::weak_ptr<const void> lifeToken) {
    return Chain(Tween::SetLifeToken(std::move(lifeToken)));
  }
  Sequence& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
  Sequence& OnStart(Callback callback) { return Chain(Tween::OnStart(std::move(callback))); }
  Sequence& OnUpdate(Callback callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
  Sequence& OnStepComplete(Callback callback) { return Chain(Tween::OnStepComplete(std::move(callback))); }
  Sequence& OnComplete(Callback callback) { return Chain(Tween::OnComplete(std::move(callback))); }
  Sequence& OnKill(Callback callback) { return Chain(Tween::OnKill(std::move(callback))); }

 private:
  friend class TweenManager;
  Sequence(TweenManager* manager, std::weak_ptr<const void> managerLife, uint32_t index, uint32_t generation)
      : Tween(manager, std::move(managerLife), index, generation) {}
  Sequence& Chain(Tween&) { return *this; }
};

}  // namespace Engine
