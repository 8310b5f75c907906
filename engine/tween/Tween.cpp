/*
 * Implements the handle through which callers configure, query and control a tween. The handle
 * holds no tween state: each call looks its slot up afresh through Slot(), then reads or writes
 * the slot's fields or passes a control to the manager's Run. Settings that shape the start are
 * refused with a warning once the slot has started, and playback controls are refused while the
 * tween is nested in a sequence.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace Engine {

// The life token is tested before _manager is dereferenced, because the raw pointer dangles once
// the manager is destroyed. Callers must treat null as "tween gone", and should not keep the
// pointer beyond the call.
TweenSlot* Tween::Slot() const {
  if (_manager == nullptr || _managerLife.expired()) return nullptr;
  return _manager->Resolve(_index, _generation);
}

bool Tween::IsActive() const {
  return Slot() != nullptr;
}

// The delay is not looked at, so a tween still waiting for its delay counts as playing.
bool Tween::IsPlaying() const {
  const TweenSlot* slot = Slot();
  return slot != nullptr && !slot->paused && !slot->completed;
}

bool Tween::IsComplete() const {
  const TweenSlot* slot = Slot();
  return slot != nullptr && slot->completed;
}

bool Tween::IsNested() const {
  const TweenSlot* slot = Slot();
  return slot != nullptr && slot->IsNested();
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenSlot* slot = Slot();
  if (slot == nullptr) return 0.0f;
  // During the delay the difference is negative and clamps to 0.
  const double p = std::clamp(slot->position - slot->delay, 0.0, slot->Total());
  // A tween of no length leaves here, before the division by duration below.
  if (includeLoops || slot->duration <= 0.0) return static_cast<float>(p);
  // At the very end the remainder below would wrap to 0. Three loops of 2 seconds at p = 6 report
  // 2, a full loop.
  if (!slot->Endless() && p >= slot->Total()) return static_cast<float>(slot->duration);
  // Removes the whole loops: with a duration of 2, p = 5 gives 5 - 2 * 2 = 1. The time runs
  // forwards in a Yoyo's backward loops too.
  return static_cast<float>(p - std::floor(p / slot->duration) * slot->duration);
}

float Tween::Duration(bool includeLoops) const {
  const TweenSlot* slot = Slot();
  if (slot == nullptr) return 0.0f;
  return static_cast<float>(includeLoops ? slot->Total() : slot->duration);
}

float Tween::Delay() const {
  const TweenSlot* slot = Slot();
  return slot != nullptr ? slot->delay : 0.0f;
}

int Tween::CompletedLoops() const {
  const TweenSlot* slot = Slot();
  return slot != nullptr ? slot->loopsDone : 0;
}

const void* Tween::Target() const {
  const TweenSlot* slot = Slot();
  return slot != nullptr ? slot->target : nullptr;
}

// NaN stands for "not given"; Easing::Evaluate replaces it with the defaults of the curve.
Tween& Tween::SetEase(Ease ease) {
  return SetEase(ease, NAN, NAN);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenSlot* slot = Slot()) {
    if (slot->IsSequence()) {
      _manager->Warn(*slot, "sequences play linearly; the ease is ignored");
      return *this;
    }
    slot->ease = ease;
    slot->easeParam = overshootOrAmplitude;
    slot->easePeriod = period;
    // Drops a curve set earlier, so that the last SetEase call decides.
    slot->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (TweenSlot* slot = Slot()) {
    if (slot->IsSequence()) {
      _manager->Warn(*slot, "sequences play linearly; the ease is ignored");
      return *this;
    }
    slot->customEase = std::move(curve);
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return *this;
  if (slot->started) {
    _manager->Warn(*slot, "SetDelay after the tween started is ignored");
  } else {
    // Negative, NaN and infinite delays all become 0.
    slot->delay = (seconds > 0.0f && std::isfinite(seconds)) ? seconds : 0.0f;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return *this;
  // After these two lines loops is either positive or exactly -1: 0 becomes 1 and -5 becomes -1.
  // Unlike the delay, the count may also be changed after the start.
  if (loops == 0) loops = 1;
  if (loops < -1) loops = -1;
  if (loops < 0 && slot->IsNested()) {
    _manager->Warn(*slot, "endless loops cannot play in a sequence; it plays once");
    loops = 1;
  }
  // A started tween of no length has finished its only loop already.
  if (loops < 0 && slot->started && slot->duration <= 0.0) loops = 1;
  slot->loops = loops;
  slot->loopType = type;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (TweenSlot* slot = Slot()) slot->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return *this;
  // A sequence takes its length from its pieces, and a nested tween's length is part of its
  // sequence's, so neither can turn its duration into a speed.
  if (slot->started || slot->IsSequence() || slot->IsNested()) {
    _manager->Warn(*slot, "SetSpeedBased only applies to a top-level tween before it starts");
  } else {
    slot->speedBased = speedBased;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return *this;
  if (slot->started) {
    _manager->Warn(*slot, "SetRelative after the tween started is ignored");
  } else {
    slot->relative = relative;
  }
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (TweenSlot* slot = Slot()) slot->snapping = snapping;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenSlot* slot = Slot()) slot->autoKill = autoKill;
  return *this;
}

// Changes only the identity; a life token set earlier stays in force.
Tween& Tween::SetTarget(const void* target) {
  if (TweenSlot* slot = Slot()) slot->target = target;
  return *this;
}

Tween& Tween::SetTarget(const void* target, std::weak_ptr<const void> lifeToken) {
  if (TweenSlot* slot = Slot()) {
    slot->target = target;
    slot->life = std::move(lifeToken);
    // An empty weak_ptr also reports itself as expired, so this flag is what tells a tween without
    // a token from one whose target has died.
    slot->hasLife = true;
  }
  return *this;
}

Tween& Tween::SetLifeToken(std::weak_ptr<const void> lifeToken) {
  if (TweenSlot* slot = Slot()) {
    slot->life = std::move(lifeToken);
    slot->hasLife = true;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (TweenSlot* slot = Slot()) slot->id = std::move(id);
  return *this;
}

// The slot holds one callback per event, so a second call replaces the first; the other On...
// setters work the same way.
Tween& Tween::OnStart(Callback callback) {
  if (TweenSlot* slot = Slot()) slot->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  if (TweenSlot* slot = Slot()) slot->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
  if (TweenSlot* slot = Slot()) slot->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  if (TweenSlot* slot = Slot()) slot->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(Callback callback) {
  if (TweenSlot* slot = Slot()) slot->onKill = std::move(callback);
  return *this;
}

// A nested tween is refused because its sequence owns the playback. With complete set, the manager
// gets a single combined control instead of two calls, so the slot is not needed again in between.
void Tween::Kill(bool complete) {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return;
  if (slot->IsNested()) {
    _manager->Warn(*slot, "Kill on a tween inside a sequence is ignored; kill the sequence");
    return;
  }
  _manager->Run(*slot, complete ? TweenManager::Control::KillAndComplete : TweenManager::Control::Kill);
}

void Tween::Complete() {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return;
  if (slot->IsNested()) {
    _manager->Warn(*slot, "Complete on a tween inside a sequence is ignored");
    return;
  }
  _manager->Run(*slot, TweenManager::Control::Complete);
}

// Only sets a flag: the position stays where it is, and no control goes through Run.
void Tween::Pause() {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return;
  if (slot->IsNested()) {
    _manager->Warn(*slot, "Pause on a tween inside a sequence is ignored");
    return;
  }
  slot->paused = true;
}

// Clears the pause only. A completed tween stays completed, so IsPlaying remains false; Restart is
// the call that plays it again.
void Tween::Play() {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return;
  if (slot->IsNested()) {
    _manager->Warn(*slot, "Play on a tween inside a sequence is ignored");
    return;
  }
  slot->paused = false;
}

// Both variants play from the start value; the control chosen decides whether the delay is waited
// out again.
void Tween::Restart(bool includeDelay) {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return;
  if (slot->IsNested()) {
    _manager->Warn(*slot, "Restart on a tween inside a sequence is ignored");
    return;
  }
  _manager->Run(*slot,
                includeDelay ? TweenManager::Control::Restart : TweenManager::Control::RestartAfterDelay);
}

// Passes the time on as given, counted from the end of the delay. The choice of control decides
// whether the tween plays on or pauses there.
void Tween::Goto(float time, bool andPlay) {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return;
  if (slot->IsNested()) {
    _manager->Warn(*slot, "Goto on a tween inside a sequence is ignored");
    return;
  }
  _manager->Run(*slot, andPlay ? TweenManager::Control::GotoAndPlay : TweenManager::Control::Goto, time);
}

// Gives SetFrom the driver while it may still be changed, that is, before the start. The slot
// keeps ownership, so the pointer is for immediate use only. `what` names the calling setter in
// the warning.
TweenDriver* Tween::PendingDriver(const char* what) const {
  TweenSlot* slot = Slot();
  if (slot == nullptr) return nullptr;
  if (slot->started || !slot->driver) {
    _manager->Warn(*slot, std::string(what) + (slot->started ? " after the tween started is ignored"
                                                             : " needs a tween that drives a value"));
    return nullptr;
  }
  return slot->driver.get();
}

// Called when the driver's dynamic_cast fails, for example when an int is given to a float tween;
// the tween is left unchanged.
void Tween::WarnWrongType(const char* what) const {
  if (TweenSlot* slot = Slot())
    _manager->Warn(*slot, std::string(what) + ": the value type does not match the tween's");
}

// Must follow the driver's own SetFrom, since the value shown is the one stored there.
void Tween::ShowFrom() {
  if (TweenSlot* slot = Slot()) _manager->Run(*slot, TweenManager::Control::ShowFrom);
}

}  // namespace Engine
