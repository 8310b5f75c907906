/*
 * Runs tweens and sequences that live in a chunked pool of slots and are named by index plus
 * generation. Each frame the update steps the top-level slots; rendering turns a time into a loop
 * and a fraction, eases it and hands it to the slot's driver, while a sequence moves a playhead
 * that renders its nested slots in turn. User callbacks may kill, restart or create tweens at
 * nearly any point, so most steps return a bool that says whether the slot still holds the same
 * live tween. Killing merely marks a slot dead; recycling waits until the outermost scope closes,
 * which keeps slot references valid until then. Exceptions thrown while a tween is stepped or
 * controlled are logged and end that tween alone.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

// Time this close to a loop's end counts as having reached it: float deltas summed in double
// (0.1f three times) land a hair short of the float duration they were meant to fill.
constexpr double BoundaryEpsilon = 1e-6;
// One below the largest int, so that code adding 1 to a loop index, as FinishEndlessLoop does,
// cannot overflow.
constexpr double MaxLoopIndex = static_cast<double>(std::numeric_limits<int>::max() - 1);

// Scales down for short loops, so that the tolerance stays a small part of the loop. The two
// limits meet at a duration of 0.01: a loop of 0.001 gets 1e-7, a loop of 1 gets 1e-6, and a zero
// duration gets 0.
double Tolerance(double duration) {
  return std::min(BoundaryEpsilon, duration * 1e-4);
}

// Negative, NaN and infinite steps become 0, so time in Update cannot run backwards or turn into a
// value that no later step could repair.
double SanitizeStep(float dt) {
  return (dt > 0.0f && std::isfinite(dt)) ? static_cast<double>(dt) : 0.0;
}

// Loop index and fraction within that loop at time p after the delay.
void Locate(const TweenSlot& slot, double p, int& loop, float& fraction) {
  const double d = slot.duration;
  // The end belongs to the last loop at fraction 1, not to a further loop at fraction 0. With a
  // duration of 2 and 3 loops, time 6 gives loop 2 at 1.0, while time 5 falls through and gives
  // loop 2 at 0.5.
  if (d <= 0.0 || (!slot.Endless() && p >= slot.Total())) {
    loop = slot.loops > 0 ? slot.loops - 1 : 0;
    fraction = 1.0f;
    return;
  }
  // The tolerance can push a time just short of a boundary into the next loop. The subtraction
  // below then comes out slightly negative, and the clamp turns it into fraction 0.
  const double k = std::min(std::floor((p + Tolerance(d)) / d), MaxLoopIndex);
  loop = static_cast<int>(k);
  fraction = static_cast<float>(std::clamp((p - k * d) / d, 0.0, 1.0));
}

// Counts finished loops, where Locate gives the index of the running one. They differ at the end:
// after 3 loops this returns 3 while Locate stays on index 2. A tween of no length counts its
// loops as done at once.
int LoopsDoneAt(const TweenSlot& slot, double p) {
  const double d = slot.duration;
  if (d <= 0.0) return slot.loops > 0 ? slot.loops : 1;
  if (!slot.Endless() && p >= slot.Total()) return slot.loops;
  return static_cast<int>(std::min(std::floor((p + Tolerance(d)) / d), MaxLoopIndex));
}

// Time after the delay for a move to `to`, snapped onto the end when within tolerance.
double ClampedPlayTime(const TweenSlot& slot, double to) {
  const double total = slot.Total();
  double p = to - slot.delay;
  if (p >= total - Tolerance(slot.duration)) p = total;
  return std::clamp(p, 0.0, total);
}

// The playhead of a sequence's timeline for time `local` into loop `loop`.
double PlayheadAt(const TweenSlot& slot, int loop, double local) {
  // Odd yoyo loops run the timeline from end to start: with a duration of 2, local time 0.5 in
  // loop 1 puts the playhead at 1.5.
  return (slot.loopType == LoopType::Yoyo && (loop & 1)) ? slot.duration - local : local;
}

}  // namespace

// Only the outermost scope flushes. While any scope is open, a slot killed by a callback keeps its
// contents, so callers further up the stack can still read its generation and state.
TweenManager::Scope::~Scope() {
  if (--_manager._depth == 0) _manager.Flush();
}

TweenManager::TweenManager() : _life(std::make_shared<int>(0)) {}

TweenManager::~TweenManager() {
  if (Tweens::Bound() == this) Tweens::Bind(nullptr);  // the facade must not outlive its manager
  // Handles carry this token, and Place checks it for expiry, so it must go before the slots those
  // handles point to.
  _life.reset();
  _depth = 1;  // nothing a destructor of a callback does may recycle while the pool goes away
  _chunks.clear();
}

// ---------------------------------------------------------------------------------------------------
// Storage

TweenSlot* TweenManager::Resolve(uint32_t index, uint32_t generation) {
  // A handle resolves only while its slot holds the same tween: a different generation means the
  // slot has been taken over, and a dead slot is refused even before it is recycled.
  if (index >= _slotCount) return nullptr;
  TweenSlot& slot = At(index);
  return (slot.generation == generation && slot.IsAlive()) ? &slot : nullptr;
}

const TweenSlot* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
  if (index >= _slotCount) return nullptr;
  const TweenSlot& slot = At(index);
  return (slot.generation == generation && slot.IsAlive()) ? &slot : nullptr;
}

uint32_t TweenManager::Allocate() {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    // A chunk is added whenever the count is a multiple of ChunkSize, which the mask requires to
    // be a power of two. Existing chunks stay where they are, so a TweenSlot reference survives a
    // callback that creates more tweens; one flat vector of slots would break that.
    if ((_slotCount & (ChunkSize - 1)) == 0) _chunks.push_back(std::make_unique<TweenSlot[]>(ChunkSize));
    index = _slotCount++;
    At(index).index = index;
  }
  TweenSlot& slot = At(index);
  slot.state = TweenSlot::State::Alive;
  // Indices are reused but serials are not, so log messages can tell two tenants of one slot
  // apart.
  slot.serial = ++_serial;
  return index;
}

void TweenManager::Flush() {
  // A destructor run by Recycle may open and close a scope of its own and land here again. That
  // inner call leaves, and the loop of the outer one picks up whatever was added.
  if (_flushing) return;
  _flushing = true;
  // Recycling destroys callbacks, whose captures may call back in here; go on until all is quiet.
  while (_orderDirty || !_dead.empty()) {
    // The order list is cleaned before any slot is freed. Otherwise a reused index could stand in
    // it twice, and its tween would be stepped twice a frame. Nested slots leave the list as well,
    // because their sequence drives them.
    if (_orderDirty) {
      _orderDirty = false;
      std::erase_if(_order, [this](uint32_t i) {
        const TweenSlot& slot = At(i);
        return !slot.IsAlive() || slot.IsNested();
      });
    }
    // Swapping gives the loop below a list that nobody else appends to: a kill made from a
    // destructor goes into the now empty _dead and waits for the next round.
    _recycling.swap(_dead);
    for (uint32_t index : _recycling) {
      At(index).Recycle();
      // Freed after Recycle has finished, so a tween created by one of the destroyed captures
      // cannot be given the slot that is still being cleared.
      _free.push_back(index);
    }
    _recycling.clear();
  }
  _flushing = false;
}

// ---------------------------------------------------------------------------------------------------
// Creation

Tween TweenManager::Create(std::unique_ptr<TweenDriver> driver, float duration) {
  Scope scope(*this);
  const uint32_t index = Allocate();
  TweenSlot& slot = At(index);
  slot.driver = std::move(driver);
  // The comparison is false for NaN too, so NaN, zero and negative durations all give a tween of
  // no length, which jumps to its end when it starts.
  slot.duration = (duration > 0.0f) ? static_cast<double>(duration) : 0.0;
  _order.push_back(index);
  return Tween(this, _life, index, slot.generation);
}

// Builds a tween with no driver and no length, so it does nothing but wait. With a delay of 0.5,
// RenderTween returns early until the time reaches 0.5, then starts the tween and completes it in
// the same call, which fires the callback.
Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  Tween tween = Create(nullptr, 0.0f);
  TweenSlot& slot = At(tween._index);
  slot.delay = (delay > 0.0f && std::isfinite(delay)) ? delay : 0.0f;
  slot.ignoreTimeScale = ignoreTimeScale;
  slot.onComplete = std::move(callback);
  return tween;
}

Sequence TweenManager::CreateSequence() {
  Scope scope(*this);
  const uint32_t index = Allocate();
  TweenSlot& slot = At(index);
  slot.sequence = std::make_unique<SequenceTimeline>();
  slot.ease = Ease::Linear;
  _order.push_back(index);
  return Sequence(this, _life, index, slot.generation);
}

// ---------------------------------------------------------------------------------------------------
// Frame update

void TweenManager::Update(float scaledDeltaTime, float unscaledDeltaTime) {
  if (_updating) {
    Debug::LogWarning("[Tween] Update called from inside a tween callback; ignored");
    return;
  }
  const double scaled = SanitizeStep(scaledDeltaTime);
  const double unscaled = SanitizeStep(unscaledDeltaTime);
  Scope scope(*this);
  _updating = true;
  // Clears the flag on every way out. It is declared after the scope and so destroyed before it,
  // which means the flag is already down when the closing scope flushes.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{_updating};
  // Tweens created by callbacks land beyond `count` and wait for the next frame.
  const size_t count = _order.size();
  // Callbacks may append to _order and make it reallocate, so the loop goes by position and not by
  // iterator. The open scope holds back the flush, so the list cannot shrink meanwhile.
  for (size_t n = 0; n < count; ++n) {
    TweenSlot& slot = At(_order[n]);
    if (!slot.IsAlive() || slot.IsNested() || slot.paused || slot.completed) continue;
    // A tween whose target is gone is dropped without onKill, since its callbacks may well refer
    // to the same lost object.
    if (slot.LifeLost()) {
      Discard(slot);
      continue;
    }
    const double dt = slot.ignoreTimeScale ? unscaled : scaled;
    // A zero step has nothing to do for a running tween. One that has not started still goes
    // through, so a tween without delay starts and shows its first value even while scaled time
    // stands still.
    if (dt <= 0.0 && slot.started) continue;
    Step(slot, slot.position + dt);
  }
}

void TweenManager::Step(TweenSlot& slot, double to) {
  const uint32_t generation = slot.generation;
  try {
    // False means the slot no longer holds this live tween, so its flags must not be read for the
    // auto-kill below.
    if (!Render(slot, to, true)) return;
    if (slot.completed && slot.autoKill) KillSlot(slot);
  } catch (const std::exception& e) {
    Fail(slot, generation, e.what());
  } catch (...) {
    Fail(slot, generation, "unknown exception");
  }
}

// With `notify` false the values are written but the callbacks stay quiet, as seeking, rewinding
// and completing need. On a false result the caller must return without touching the slot's tween
// any further.
bool TweenManager::Render(TweenSlot& slot, double to, bool notify) {
  return slot.IsSequence() ? RenderSequence(slot, to, notify) : RenderTween(slot, to, notify);
}

bool TweenManager::Start(TweenSlot& slot, bool notify) {
  // Set before anything else runs, so a callback that steers its own tween from onStart does not
  // start it a second time.
  slot.started = true;
  if (slot.IsSequence()) {
    SequenceTimeline& timeline = *slot.sequence;
    slot.duration = SequenceLength(slot);  // nested tweens may have been changed since they were placed
    // MovePlayhead relies on this order. The sort is stable, so pieces with equal start times keep
    // the order in which they were added.
    std::stable_sort(
        timeline.items.begin(), timeline.items.end(),
        [](const SequenceTimeline::Item& a, const SequenceTimeline::Item& b) { return a.start < b.start; });
    timeline.loop = 0;
    timeline.playhead = 0.0;
    timeline.freshLoop = true;
  } else {
    if (slot.driver && !slot.LifeLost()) slot.driver->Capture(slot.relative);
    // Until now the duration field held a speed. Distance is valid only after Capture, so the
    // conversion has to wait for this point: a distance of 10 at speed 5 becomes 2 seconds. A
    // missing speed or a distance that is not finite gives a tween that ends at once.
    if (slot.speedBased && !slot.IsNested()) {
      const double speed = slot.duration;
      const double distance = slot.driver ? slot.driver->Distance() : 0.0;
      slot.duration = (speed > 0.0 && std::isfinite(distance)) ? distance / speed : 0.0;
    }
  }
  // An endless tween of no length would loop forever within one frame.
  if (slot.duration <= 0.0 && slot.Endless()) slot.loops = 1;
  return !notify || Invoke(slot, &TweenSlot::onStart);
}

void TweenManager::ApplyValue(TweenSlot& slot, int loop, float fraction) {
  if (!slot.driver || slot.LifeLost()) return;
  // Yoyo mirrors the fraction before easing, so the way back retraces the same curve: fraction
  // 0.25 of loop 1 is eased as 0.75.
  const float u = (slot.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0f - fraction : fraction;
  const float eased =
      slot.customEase ? slot.customEase(u) : Easing::Evaluate(slot.ease, u, slot.easeParam, slot.easePeriod);
  slot.driver->Apply(eased, slot.loopType == LoopType::Incremental ? loop : 0, slot.snapping);
}

// onComplete fires the first time the play time reaches the end; moving back from it forgets that.
// True while the slot still holds the same live tween.
bool TweenManager::MarkCompletion(TweenSlot& slot, double p, bool notify, uint32_t generation) {
  const bool atEnd = !slot.Endless() && p >= slot.Total();
  if (atEnd && !slot.completed) {
    // Set before the callback runs, so a callback that completes its own tween finds it already
    // complete and does not fire onComplete again.
    slot.completed = true;
    if (notify && !Invoke(slot, &TweenSlot::onComplete)) return false;
  } else if (!atEnd) {
    slot.completed = false;
  }
  return slot.generation == generation && slot.IsAlive();
}

bool TweenManager::RenderTween(TweenSlot& slot, double to, bool notify) {
  const uint32_t generation = slot.generation;
  // A time within the epsilon short of the delay counts as past it, and ClampedPlayTime then lifts
  // the slightly negative play time to 0.
  if (to + BoundaryEpsilon < slot.delay) {
    // Within the delay. A started tween that moves back into it (restart, yoyo of its sequence)
    // shows its start value once.
    const bool leavesPlay = slot.started && slot.position > slot.delay;
    slot.position = std::max(to, 0.0);
    if (!leavesPlay) return true;
    int loop;
    float fraction;
    Locate(slot, 0.0, loop, fraction);
    ApplyValue(slot, loop, fraction);
    slot.loopsDone = 0;
    slot.completed = false;
    return true;
  }
  // Starting waits until the delay is over, so the driver captures the value the target has at
  // that moment and not the one it had at creation.
  if (!slot.started && !Start(slot, notify)) return false;

  const double p = ClampedPlayTime(slot, to);
  // Time beyond the end is dropped: with a delay of 1 and a total of 2, a move to 3.4 stores
  // position 3. It is stored before the callbacks, so a callback that restarts the tween is not
  // overwritten afterwards.
  slot.position = slot.delay + p;
  int loop;
  float fraction;
  Locate(slot, p, loop, fraction);
  ApplyValue(slot, loop, fraction);
  if (notify && !Invoke(slot, &TweenSlot::onUpdate)) return false;

  const int done = LoopsDoneAt(slot, p);
  // One long step may finish several loops, and each gets its own callback: with a duration of 1
  // and 4 loops, going from 0 to 2.5 fires onStepComplete twice. Moving back lowers the count in
  // the other branch, so those loops are reported again when replayed.
  if (done > slot.loopsDone) {
    const int steps = done - slot.loopsDone;
    slot.loopsDone = done;
    if (notify && slot.onStepComplete) {
      for (int i = 0; i < steps; ++i) {
        if (!Invoke(slot, &TweenSlot::onStepComplete)) return false;
      }
    }
  } else {
    slot.loopsDone = done;
  }

  return MarkCompletion(slot, p, notify, generation);
}

bool TweenManager::RenderSequence(TweenSlot& slot, double to, bool notify) {
  const uint32_t generation = slot.generation;
  SequenceTimeline& timeline = *slot.sequence;
  if (to + BoundaryEpsilon < slot.delay) {
    const bool leavesPlay = slot.started && slot.position > slot.delay;
    // Rewinds to the start of play by a silent call to itself. The target time equals the delay,
    // so that call cannot come back into this branch. The pieces have to be walked back loop by
    // loop, which storing a position would not do.
    if (leavesPlay && !RenderSequence(slot, slot.delay, false)) return false;
    slot.position = std::max(to, 0.0);
    return true;
  }
  if (!slot.started && !Start(slot, notify)) return false;

  const double d = slot.duration;
  // Must be read before the position is overwritten below, because it decides which way the
  // playhead travels.
  const double from = std::clamp(slot.position - slot.delay, 0.0, slot.Total());
  const double p = ClampedPlayTime(slot, to);
  slot.position = slot.delay + p;

  // A sequence of no length visits time 0 once. However many loops it has, they are counted as
  // done together and onStepComplete fires a single time.
  if (d <= 0.0) {
    if (!MovePlayhead(slot, 0.0, notify)) return false;
    const int done = slot.loops > 0 ? slot.loops : 1;
    if (slot.loopsDone < done) {
      slot.loopsDone = done;
      if (notify && !Invoke(slot, &TweenSlot::onStepComplete)) return false;
    }
  } else if (p >= from) {
    const double tolerance = Tolerance(d);
    // Plays loop by loop, so no piece or callback is jumped over. With a duration of 2 and 3
    // loops, going from 1 to 4.5 plays loop 0 to its end, then the whole of loop 1, then loop 2 up
    // to 0.5.
    while (true) {
      const double loopStart = static_cast<double>(timeline.loop) * d;
      const bool ends = p >= loopStart + d - tolerance;
      const double local = ends ? d : std::max(0.0, p - loopStart);
      if (!MovePlayhead(slot, PlayheadAt(slot, timeline.loop, local), notify)) return false;
      if (!ends) break;
      if (slot.loopsDone < timeline.loop + 1) {
        slot.loopsDone = timeline.loop + 1;
        if (notify && !Invoke(slot, &TweenSlot::onStepComplete)) return false;
      }
      // The last loop of a finite sequence is not left, so the sequence rests on its end values
      // and does not wrap to the start.
      if (!slot.Endless() && timeline.loop + 1 >= slot.loops) break;
      ++timeline.loop;
      if (!EnterLoop(slot)) return false;
    }
  } else {
    const double tolerance = Tolerance(d);
    // Winds back to the start of the current loop before stepping into the one before. With a
    // duration of 2, going from 4.5 to 1 takes loop 2 down to 0, loop 1 from its end to 0, and
    // loop 0 from its end to 1.
    while (true) {
      const double loopStart = static_cast<double>(timeline.loop) * d;
      const double local = std::clamp(p - loopStart, 0.0, d);
      if (!MovePlayhead(slot, PlayheadAt(slot, timeline.loop, local), notify)) return false;
      if (timeline.loop == 0 || p >= loopStart - tolerance) break;
      --timeline.loop;
      if (!EnterLoopBackwards(slot)) return false;
    }
    // Lowers the count to the loops that still lie behind the playhead, so onStepComplete fires
    // again when the others are replayed.
    slot.loopsDone = std::min(slot.loopsDone, timeline.loop);
  }

  // Fires once for the whole move however many loops it crossed, and after onStepComplete; in
  // RenderTween onUpdate comes first.
  if (notify && !Invoke(slot, &TweenSlot::onUpdate)) return false;
  return MarkCompletion(slot, p, notify, generation);
}

// Moves the playhead within the current loop. Going forwards, pieces are visited in start order and a
// callback fires when the playhead passes its time (start exclusive, end inclusive); going backwards
// in reverse. At the start of a fresh loop a callback exactly at the playhead fires too.
bool TweenManager::MovePlayhead(TweenSlot& sequence, double to, bool notify) {
  const uint32_t generation = sequence.generation;
  SequenceTimeline& timeline = *sequence.sequence;
  const double from = timeline.playhead;
  const bool inclusive = timeline.freshLoop;
  timeline.freshLoop = false;
  timeline.playhead = to;
  // References to items hold while callbacks run, because Place and PlaceCallback refuse a
  // sequence that has started.
  std::vector<SequenceTimeline::Item>& items = timeline.items;
  if (to >= from) {
    for (size_t n = 0; n < items.size(); ++n) {
      SequenceTimeline::Item& item = items[n];
      if (item.IsCallback()) {
        // Leaving out the start of the move prevents double calls: a callback at 1.0 fires on the
        // move from 0.5 to 1.0 and not on the next one from 1.0 to 1.5. A callback at 0 would then
        // never fire going forwards, hence the fresh loop case.
        if (notify && ((item.start > from && item.start <= to) || (inclusive && item.start == from))) {
          if (!InvokeItem(sequence, item)) return false;
        }
      } else if (!RenderChild(sequence, item, to, notify)) {
        return false;
      }
    }
  } else {
    for (size_t n = items.size(); n-- > 0;) {
      SequenceTimeline::Item& item = items[n];
      if (item.IsCallback()) {
        // The mirror image: going back from 1.5 to 1.0 fires a callback at 1.0, and going on to
        // 0.5 does not. At a yoyo turn, a callback at the very end has fired on arrival and is not
        // fired again on leaving.
        if (notify && ((item.start >= to && item.start < from) || (inclusive && item.start == from))) {
          if (!InvokeItem(sequence, item)) return false;
        }
      } else if (!RenderChild(sequence, item, to, notify)) {
        return false;
      }
    }
  }
  return sequence.generation == generation && sequence.IsAlive();
}

bool TweenManager::RenderChild(TweenSlot& sequence, SequenceTimeline::Item& item, double playhead,
                               bool notify) {
  TweenSlot& child = At(item.slot);
  // A piece that was killed or lost its target is passed over, and the rest of the sequence plays
  // on.
  if (child.generation != item.generation || !child.IsAlive() || child.LifeLost()) return true;
  const double r = playhead - item.start;
  // A piece the playhead has not reached stays unstarted, so it captures its start value after the
  // earlier pieces have written theirs.
  if (r < 0.0 && !child.started) return true;
  const double full = child.Full();
  // Local time is held between 0 and the piece's full length. A started piece is therefore taken
  // to its exact end when the playhead jumps past it, and back to its start when the playhead
  // moves before it.
  const double q = r >= full - Tolerance(full) ? full : std::max(r, 0.0);
  if (child.started && child.position == q) return true;
  const uint32_t generation = sequence.generation;
  // The result is ignored on purpose: a piece that dies in its own callback does not stop the
  // sequence. What counts is whether the sequence itself survived, which is tested next.
  Render(child, q, notify);
  return sequence.generation == generation && sequence.IsAlive();
}

// Entering the next loop going forwards. Restart loops rewind every started piece to its start
// without callbacks, latest first, so that the earliest tween of a property wins.
bool TweenManager::EnterLoop(TweenSlot& sequence) {
  SequenceTimeline& timeline = *sequence.sequence;
  // A yoyo loop turns round where the playhead stands, so nothing is rewound. Clearing the fresh
  // flag keeps a callback at the turning point from firing twice.
  if (sequence.loopType == LoopType::Yoyo) {
    timeline.freshLoop = false;
    return true;
  }
  const uint32_t generation = sequence.generation;
  for (size_t n = timeline.items.size(); n-- > 0;) {
    const SequenceTimeline::Item& item = timeline.items[n];
    if (item.IsCallback()) continue;
    TweenSlot& child = At(item.slot);
    if (child.generation != item.generation || !child.IsAlive() || !child.started || child.LifeLost())
      continue;
    if (child.position != 0.0) Render(child, 0.0, false);
    if (sequence.generation != generation || !sequence.IsAlive()) return false;
  }
  timeline.playhead = 0.0;
  // Lets callbacks placed at time 0 fire again in the new loop.
  timeline.freshLoop = true;
  return true;
}

// Entering the previous loop going backwards: restart loops jump every piece to its end.
bool TweenManager::EnterLoopBackwards(TweenSlot& sequence) {
  SequenceTimeline& timeline = *sequence.sequence;
  timeline.freshLoop = false;
  if (sequence.loopType == LoopType::Yoyo) return true;
  const uint32_t generation = sequence.generation;
  // Goes in start order, so where two pieces animate the same property the later one writes last,
  // as it would when played forwards. Pieces that have not started are included; Render starts
  // them without callbacks.
  for (const SequenceTimeline::Item& item : timeline.items) {
    if (item.IsCallback()) continue;
    TweenSlot& child = At(item.slot);
    if (child.generation != item.generation || !child.IsAlive() || child.LifeLost()) continue;
    if (child.position != child.Full()) Render(child, child.Full(), false);
    if (sequence.generation != generation || !sequence.IsAlive()) return false;
  }
  timeline.playhead = sequence.duration;
  return true;
}

// Callbacks are moved out while they run, so one that replaces or kills its own tween never destroys
// the closure it is executing.
bool TweenManager::Invoke(TweenSlot& slot, Callback TweenSlot::*which) {
  Callback& stored = slot.*which;
  if (!stored) return slot.IsAlive();
  const uint32_t generation = slot.generation;
  Callback callback = std::move(stored);
  stored = nullptr;
  callback();
  // Put back for the next use, unless the callback installed a successor or the slot has passed to
  // another tween.
  if (slot.generation == generation && !(slot.*which)) slot.*which = std::move(callback);
  return slot.generation == generation && slot.IsAlive();
}

bool TweenManager::InvokeItem(TweenSlot& sequence, SequenceTimeline::Item& item) {
  if (!item.callback) return true;
  const uint32_t generation = sequence.generation;
  Callback callback = std::move(item.callback);
  item.callback = nullptr;
  callback();
  if (sequence.generation == generation && !item.callback) item.callback = std::move(callback);
  return sequence.generation == generation && sequence.IsAlive();
}

// ---------------------------------------------------------------------------------------------------
// Kill, complete, seek

void TweenManager::Discard(TweenSlot& slot) {
  // Marks the slot and its nested pieces dead without calling anything. Their contents stay until
  // Flush, since callers may still hold references to them.
  if (!slot.IsAlive()) return;
  slot.state = TweenSlot::State::Dead;
  _dead.push_back(slot.index);
  _orderDirty = true;
  if (!slot.IsSequence()) return;
  for (const SequenceTimeline::Item& item : slot.sequence->items) {
    if (item.IsCallback()) continue;
    TweenSlot& child = At(item.slot);
    // The piece may have been killed on its own and its slot reused; the generation keeps an
    // unrelated tween from being discarded.
    if (child.generation == item.generation) Discard(child);
  }
}

void TweenManager::KillSlot(TweenSlot& slot) {
  if (!slot.IsAlive()) return;
  // The tween is dead before onKill runs, so killing it again from there does nothing. Pieces of a
  // sequence go through Discard, so their own onKill does not fire.
  const bool silent = slot.LifeLost();
  Discard(slot);
  if (silent || !slot.onKill) return;
  Callback callback = std::move(slot.onKill);
  slot.onKill = nullptr;
  callback();
}

// An endless tween has no end to jump to, so it finishes the loop it is in: with a duration of 2,
// no delay and position 5, it shows the end of loop 2, counts 3 loops and moves to position 6. A
// yoyo in an odd loop ends on its start value.
bool TweenManager::FinishEndlessLoop(TweenSlot& slot) {
  const double p = std::max(0.0, slot.position - slot.delay);
  if (slot.IsSequence()) {
    SequenceTimeline& timeline = *slot.sequence;
    if (!MovePlayhead(slot, PlayheadAt(slot, timeline.loop, slot.duration), false)) return false;
    slot.loopsDone = timeline.loop + 1;
    slot.position = slot.delay + static_cast<double>(timeline.loop + 1) * slot.duration;
    return true;
  }
  int loop;
  float fraction;
  Locate(slot, p, loop, fraction);
  ApplyValue(slot, loop, 1.0f);
  slot.loopsDone = loop + 1;
  slot.position = slot.delay + static_cast<double>(loop + 1) * slot.duration;
  return slot.IsAlive();
}

void TweenManager::CompleteSlot(TweenSlot& slot, bool kill) {
  if (!slot.IsAlive()) return;
  if (slot.LifeLost()) {
    Discard(slot);
    return;
  }
  const uint32_t generation = slot.generation;
  // Has to come before the test for endless loops, because Start may change the duration and turns
  // an endless tween of no length into a single loop.
  if (!slot.started && !Start(slot, true)) return;
  if (!slot.completed) {
    // Rendered without callbacks, so completing by hand skips onUpdate and onStepComplete;
    // onComplete is called explicitly below.
    const bool reached =
        slot.Endless() ? FinishEndlessLoop(slot) : Render(slot, slot.delay + slot.Total(), false);
    if (!reached || slot.generation != generation || !slot.IsAlive()) return;
    // Render has already set this for a finite tween, but an endless one gets it only here. Update
    // then leaves it alone if it is not killed.
    slot.completed = true;
    if (!Invoke(slot, &TweenSlot::onComplete)) return;
  }
  if (kill || slot.autoKill) KillSlot(slot);
}

void TweenManager::GotoSlot(TweenSlot& slot, float time, bool andPlay) {
  if (!slot.IsAlive()) return;
  if (slot.LifeLost()) {
    Discard(slot);
    return;
  }
  const uint32_t generation = slot.generation;
  const bool wasComplete = slot.completed;
  if (!slot.started && !Start(slot, true)) return;
  // Time counts from the end of the delay; negative values and NaN go to the start.
  const double after = (time > 0.0f) ? static_cast<double>(time) : 0.0;
  if (!Render(slot, slot.delay + after, false)) return;
  if (slot.generation != generation || !slot.IsAlive()) return;
  // Set before onComplete, so a callback that pauses or resumes the tween has the last word.
  slot.paused = !andPlay;
  // Seeking within a tween that was already complete neither repeats onComplete nor kills it.
  if (slot.completed && !wasComplete) {
    if (!Invoke(slot, &TweenSlot::onComplete)) return;
    if (slot.autoKill) KillSlot(slot);
  }
}

void TweenManager::RestartSlot(TweenSlot& slot, bool includeDelay) {
  if (!slot.IsAlive()) return;
  if (slot.LifeLost()) {
    Discard(slot);
    return;
  }
  const uint32_t generation = slot.generation;
  // Rewinding while still marked as started brings the start values back without capturing them
  // anew, and onStart will not fire again. A tween that has not started has nothing to rewind.
  if (slot.started && !Render(slot, slot.delay, false)) return;
  if (slot.generation != generation || !slot.IsAlive()) return;
  // Written after the rewind, which left the position at the delay: 0 waits out the delay again,
  // the other choice plays on from the next step.
  slot.position = includeDelay ? 0.0 : slot.delay;
  slot.loopsDone = 0;
  slot.completed = false;
  slot.paused = false;
  if (slot.IsSequence()) {
    slot.sequence->loop = 0;
    slot.sequence->playhead = 0.0;
    slot.sequence->freshLoop = true;
  }
}

// Gives handle controls and the calls by target the same treatment as Step: an exception ends this
// tween and does not reach the caller, so a loop over many tweens goes on.
template <class Action>
void TweenManager::Guarded(TweenSlot& slot, Action&& action) {
  const uint32_t generation = slot.generation;
  try {
    action();
  } catch (const std::exception& e) {
    Fail(slot, generation, e.what());
  } catch (...) {
    Fail(slot, generation, "unknown exception");
  }
}

// The scope keeps the slot from being recycled until the action and its callbacks have returned,
// even when the action kills it.
void TweenManager::Run(TweenSlot& slot, Control control, float time) {
  Scope scope(*this);
  Guarded(slot, [&] {
    switch (control) {
      case Control::Kill:
        KillSlot(slot);
        break;
      case Control::KillAndComplete:
        CompleteSlot(slot, true);
        break;
      case Control::Complete:
        CompleteSlot(slot, false);
        break;
      case Control::Restart:
        RestartSlot(slot, true);
        break;
      case Control::RestartAfterDelay:
        RestartSlot(slot, false);
        break;
      case Control::Goto:
        GotoSlot(slot, time, false);
        break;
      case Control::GotoAndPlay:
        GotoSlot(slot, time, true);
        break;
      case Control::ShowFrom:
        if (slot.driver && !slot.LifeLost()) slot.driver->ShowFrom();
        break;
    }
  });
}

void TweenManager::Fail(TweenSlot& slot, uint32_t generation, const char* what) {
  // The slot already belongs to another tween, which must not pay for the failure. Otherwise the
  // tween is discarded, so its onKill does not run.
  if (slot.generation != generation) return;
  Debug::LogError("[Tween] " + Describe(slot) + " threw: " + what + "; the tween was killed");
  Discard(slot);
}

// ---------------------------------------------------------------------------------------------------
// Sequence building

double TweenManager::SequenceLength(const TweenSlot& sequence) const {
  const SequenceTimeline& timeline = *sequence.sequence;
  double end = timeline.cursor;
  for (const SequenceTimeline::Item& item : timeline.items) {
    if (item.IsCallback()) {
      end = std::max(end, item.start);
      continue;
    }
    const TweenSlot& child = At(item.slot);
    if (child.generation == item.generation) end = std::max(end, item.start + child.Full());
  }
  return end;
}

void TweenManager::Place(TweenSlot& sequence, const Tween& tween, Placement placement, float atTime) {
  // Start sorts the items and fixes the length, so later additions would be out of order. Refusing
  // a nested sequence also rules out cycles: once A is inside B, B can no longer be put into A.
  if (sequence.started || sequence.IsNested()) {
    Warn(sequence, sequence.started ? "cannot add to a sequence that has started"
                                    : "cannot add to a sequence inside another sequence");
    return;
  }
  // An index means something only in the pool it came from, so a handle from another manager is
  // never looked up here.
  TweenSlot* child = (tween._manager == this && !tween._managerLife.expired())
                         ? Resolve(tween._index, tween._generation)
                         : nullptr;
  if (child == nullptr) {
    Warn(sequence, "cannot add a tween that is gone or belongs to another manager");
    return;
  }
  if (child == &sequence) {
    Warn(sequence, "cannot add a sequence to itself");
    return;
  }
  if (child->IsNested()) {
    Warn(*child, "is already in a sequence");
    return;
  }
  if (child->started || child->position > 0.0) {
    Warn(*child, "has already started and cannot join a sequence");
    return;
  }
  if (child->speedBased) {
    Warn(*child, "speed-based tweens cannot play in a sequence; its speed is taken as a duration");
    child->speedBased = false;
  }
  if (child->Endless()) {
    Warn(*child, "endless loops cannot play in a sequence; it plays once");
    child->loops = 1;
  }
  SequenceTimeline& timeline = *sequence.sequence;
  // By default a piece goes after everything placed so far. A 2 second tween starts at 0 and moves
  // the cursor to 2; joining one of 3 seconds starts it at 0 too and moves the cursor to 3.
  // Inserting at 1 a piece that lasts 1 second leaves the cursor at 3.
  double start = timeline.cursor;
  if (placement == Placement::Join) start = timeline.lastStart;
  if (placement == Placement::Insert) start = (atTime > 0.0f && std::isfinite(atTime)) ? atTime : 0.0;
  child->parent = sequence.index;
  // The child is still in the top-level list until the next flush; Update skips it there because
  // it is now nested.
  _orderDirty = true;
  timeline.items.push_back({start, child->index, child->generation, nullptr});
  timeline.lastStart = start;
  timeline.cursor = std::max(timeline.cursor, start + child->Full());
  sequence.duration = SequenceLength(sequence);
}

void TweenManager::PlaceCallback(TweenSlot& sequence, Callback callback, double atTime) {
  if (sequence.started || sequence.IsNested()) {
    Warn(sequence, sequence.started ? "cannot add to a sequence that has started"
                                    : "cannot add to a sequence inside another sequence");
    return;
  }
  SequenceTimeline& timeline = *sequence.sequence;
  // Negative times, NaN and infinity become 0. The cursor and the last start stay as they are, so
  // a callback may lengthen the sequence but does not shift where the next piece goes.
  const double at = (atTime > 0.0 && std::isfinite(atTime)) ? atTime : 0.0;
  timeline.items.push_back({at, SequenceTimeline::NoSlot, 0, std::move(callback)});
  sequence.duration = SequenceLength(sequence);
}

// ---------------------------------------------------------------------------------------------------
// By target

bool TweenManager::Matches(const TweenSlot& slot, const void* target) const {
  if (slot.target == target) return true;
  if (!slot.IsSequence()) return false;
  // A sequence matches through any live piece at any depth, so killing by target takes down the
  // whole sequence that holds such a piece.
  for (const SequenceTimeline::Item& item : slot.sequence->items) {
    if (item.IsCallback()) continue;
    const TweenSlot& child = At(item.slot);
    if (child.generation == item.generation && child.IsAlive() && Matches(child, target)) return true;
  }
  return false;
}

// Runs `act` on each live top-level tween that `pick` accepts, in creation order, guarded; returns
// how many were picked. Tweens created meanwhile wait for the next call.
template <class Pick, class Act>
int TweenManager::ForEachTopLevel(Pick pick, Act act) {
  // Holds back the flush, so the positions in _order stay put while actions kill tweens.
  Scope scope(*this);
  int count = 0;
  const size_t n = _order.size();
  for (size_t k = 0; k < n; ++k) {
    TweenSlot& slot = At(_order[k]);
    if (!slot.IsAlive() || slot.IsNested() || !pick(slot)) continue;
    ++count;
    Guarded(slot, [&] { act(slot); });
  }
  return count;
}

void TweenManager::KillOrComplete(TweenSlot& slot, bool complete) {
  if (complete) {
    CompleteSlot(slot, true);
  } else {
    KillSlot(slot);
  }
}

int TweenManager::Kill(const void* target, bool complete) {
  // A null target would otherwise match the tweens that have no target.
  if (target == nullptr) return 0;
  return ForEachTopLevel([&](const TweenSlot& slot) { return Matches(slot, target); },
                         [&](TweenSlot& slot) { KillOrComplete(slot, complete); });
}

int TweenManager::Complete(const void* target) {
  if (target == nullptr) return 0;
  return ForEachTopLevel([&](const TweenSlot& slot) { return !slot.completed && Matches(slot, target); },
                         [&](TweenSlot& slot) { CompleteSlot(slot, false); });
}

int TweenManager::KillById(std::string_view id, bool complete) {
  // Compares the ids of top-level tweens; the id of a nested piece is not looked at.
  return ForEachTopLevel([&](const TweenSlot& slot) { return slot.id == id; },
                         [&](TweenSlot& slot) { KillOrComplete(slot, complete); });
}

int TweenManager::KillAll(bool complete) {
  return ForEachTopLevel([](const TweenSlot&) { return true; },
                         [&](TweenSlot& slot) { KillOrComplete(slot, complete); });
}

// Paused tweens count here, unlike in PlayingCount. Completed ones that were kept do not.
bool TweenManager::IsTweening(const void* target) const {
  if (target == nullptr) return false;
  for (uint32_t index : _order) {
    const TweenSlot& slot = At(index);
    if (slot.IsAlive() && !slot.IsNested() && !slot.completed && !slot.LifeLost() && Matches(slot, target)) {
      return true;
    }
  }
  return false;
}

int TweenManager::PlayingCount(const void* target) const {
  if (target == nullptr) return 0;
  int count = 0;
  for (uint32_t index : _order) {
    const TweenSlot& slot = At(index);
    if (slot.IsAlive() && !slot.IsNested() && !slot.paused && !slot.completed && !slot.LifeLost() &&
        Matches(slot, target)) {
      ++count;
    }
  }
  return count;
}

// Includes paused tweens and completed ones that were not killed; nested pieces count as part of
// their sequence.
int TweenManager::ActiveCount() const {
  int count = 0;
  for (uint32_t index : _order) {
    const TweenSlot& slot = At(index);
    if (slot.IsAlive() && !slot.IsNested()) ++count;
  }
  return count;
}

int TweenManager::PlayingCount() const {
  int count = 0;
  for (uint32_t index : _order) {
    const TweenSlot& slot = At(index);
    // Unlike the overload with a target, this does not ask whether the target is still there, so
    // such a tween counts until it is discarded.
    if (slot.IsAlive() && !slot.IsNested() && !slot.paused && !slot.completed) ++count;
  }
  return count;
}

// ---------------------------------------------------------------------------------------------------
// Diagnostics

std::string TweenManager::Describe(const TweenSlot& slot) const {
  std::string out = (slot.IsSequence() ? "sequence #" : "tween #") + std::to_string(slot.serial);
  if (!slot.id.empty()) out += " (id \"" + slot.id + "\")";
  if (slot.target != nullptr) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", slot.target);
    out += " on target ";
    out += address;
  }
  return out;
}

void TweenManager::Warn(const TweenSlot& slot, std::string_view message) const {
  Debug::LogWarning("[Tween] " + Describe(slot) + ": " + std::string(message));
}

}  // namespace Engine
