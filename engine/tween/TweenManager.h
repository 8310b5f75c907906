#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/time/TimeState.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenSlot.h"
#include "engine/tween/ValueDriver.h"

namespace Engine {

// Owns and advances the tweens of one engine context. The frame loop calls Update once per frame.
//
// Order and safety: tweens update in creation order; a tween created during Update (by a callback)
// first updates in the next Update. Callbacks may kill or create any tween, including the one
// running; killed tweens are skipped at once and their storage is reused only after the outermost
// call into the manager returns. A tween starts (reads its start value, fires OnStart) on the first
// update once its delay has passed. A tween whose life token expired dies silently on its next
// update. An exception escaping a callback, getter or setter is logged with the tween's id and
// target and kills that tween; the others carry on.
//
// Storage is a pool of fixed-size chunks of slots (stable addresses, generation-checked handles);
// steady-state updates allocate nothing.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Scaled tweens advance by scaledDeltaTime, real-time ones (SetUpdate(true)) by unscaledDeltaTime.
  // A call from inside a tween callback is refused with a warning.
  void Update(float scaledDeltaTime, float unscaledDeltaTime);
  void Update(const TimeState& time) { Update(time.DeltaTime(), time.UnscaledDeltaTime()); }

  // A tween driven by `driver` (may be null: a pure timer) over `duration` seconds.
  Tween Create(std::unique_ptr<TweenDriver> driver, float duration);
  template <class V>
  Tween To(std::type_identity_t<std::function<V()>> getter,
           std::type_identity_t<std::function<void(V)>> setter, V endValue, float duration) {
    return Create(std::make_unique<ValueDriver<V>>(std::move(getter), std::move(setter), endValue), duration);
  }
  // Calls onUpdate with the value going from `from` to `to`.
  template <class V>
  Tween Value(V from, V to, float duration, std::type_identity_t<std::function<void(V)>> onUpdate) {
    auto driver = std::make_unique<ValueDriver<V>>(nullptr, std::move(onUpdate), to);
    driver->SetFrom(from);
    return Create(std::move(driver), duration);
  }
  // Calls `callback` once after `delay` seconds (its OnComplete).
  Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
  Sequence CreateSequence();

  // By target: top-level tweens whose target is `target`, and sequences holding a tween with that
  // target. A null target matches nothing. Each returns how many tweens it acted on.
  int Kill(const void* target, bool complete = false);
  int Complete(const void* target);
  bool IsTweening(const void* target) const;
  int PlayingCount(const void* target) const;
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);

  // Top-level tweens and sequences alive / playing.
  int ActiveCount() const;
  int PlayingCount() const;

 private:
  friend class Tween;
  friend class Sequence;
  using Callback = TweenSlot::Callback;
  enum class Placement { Append, Join, Insert };
  enum class Control {
    Kill,
    KillAndComplete,
    Complete,
    Restart,
    RestartAfterDelay,
    Goto,
    GotoAndPlay,
    ShowFrom
  };

  static constexpr uint32_t ChunkBits = 8;
  static constexpr uint32_t ChunkSize = 1u << ChunkBits;

  // Depth of calls into the manager; storage is recycled when the outermost one returns.
  class Scope {
   public:
    explicit Scope(TweenManager& manager) : _manager(manager) { ++_manager._depth; }
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TweenManager& _manager;
  };

  TweenSlot& At(uint32_t index) { return _chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }
  const TweenSlot& At(uint32_t index) const { return _chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }
  TweenSlot* Resolve(uint32_t index, uint32_t generation);
  const TweenSlot* Resolve(uint32_t index, uint32_t generation) const;
  uint32_t Allocate();
  void Flush();

  // Playback. Render moves a tween to `to` (its own time, delay included) and returns false if the
  // tween died on the way; `notify` selects whether update/step callbacks run.
  void Step(TweenSlot& slot, double to);
  bool Render(TweenSlot& slot, double to, bool notify);
  bool RenderTween(TweenSlot& slot, double to, bool notify);
  bool RenderSequence(TweenSlot& slot, double to, bool notify);
  bool MarkCompletion(TweenSlot& slot, double p, bool notify, uint32_t generation);
  bool MovePlayhead(TweenSlot& sequence, double to, bool notify);
  bool RenderChild(TweenSlot& sequence, SequenceTimeline::Item& item, double playhead, bool notify);
  bool EnterLoop(TweenSlot& sequence);
  bool EnterLoopBackwards(TweenSlot& sequence);
  bool Start(TweenSlot& slot, bool notify);
  bool FinishEndlessLoop(TweenSlot& slot);
  void ApplyValue(TweenSlot& slot, int loop, float fraction);
  bool Invoke(TweenSlot& slot, Callback TweenSlot::*which);
  bool InvokeItem(TweenSlot& sequence, SequenceTimeline::Item& item);

  // Operations behind the handles and the by-target calls.
  void Run(TweenSlot& slot, Control control, float time = 0.0f);
  void KillSlot(TweenSlot& slot);
  void CompleteSlot(TweenSlot& slot, bool kill);
  void KillOrComplete(TweenSlot& slot, bool complete);
  template <class Pick, class Act>
  int ForEachTopLevel(Pick pick, Act act);
  void GotoSlot(TweenSlot& slot, float time, bool andPlay);
  void RestartSlot(TweenSlot& slot, bool includeDelay);
  void Discard(TweenSlot& slot);
  template <class Action>
  void Guarded(TweenSlot& slot, Action&& action);
  void Fail(TweenSlot& slot, uint32_t generation, const char* what);
  void Place(TweenSlot& sequence, const Tween& tween, Placement placement, float atTime);
  void PlaceCallback(TweenSlot& sequence, Callback callback, double atTime);
  double SequenceLength(const TweenSlot& sequence) const;
  bool Matches(const TweenSlot& slot, const void* target) const;
  void Warn(const TweenSlot& slot, std::string_view message) const;
  std::string Describe(const TweenSlot& slot) const;

  std::shared_ptr<const void> _life;  // handles see the manager's end through it
  std::vector<std::unique_ptr<TweenSlot[]>> _chunks;
  uint32_t _slotCount = 0;
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _order;  // top-level tweens in creation order (may hold dead entries)
  std::vector<uint32_t> _dead;   // killed, waiting to be recycled
  std::vector<uint32_t> _recycling;
  uint64_t _serial = 0;
  int _depth = 0;
  bool _orderDirty = false;
  bool _flushing = false;
  bool _updating = false;
};

}  // namespace Engine
