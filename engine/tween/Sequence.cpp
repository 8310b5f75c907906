/*
 * Builds a sequence by placing tweens, pauses and callbacks on its timeline. Tweens and callbacks
 * are handed to the manager, while the interval methods edit the timeline here and then have the
 * manager work out the length again. Slot() is checked before Manager() is used, so a dead handle
 * does nothing and can still be chained.
 */
#include "engine/tween/Sequence.h"

#include <cmath>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace Engine {

Sequence& Sequence::Append(const Tween& tween) {
  if (TweenSlot* slot = Slot()) Manager()->Place(*slot, tween, TweenManager::Placement::Append, 0.0f);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (TweenSlot* slot = Slot()) Manager()->Place(*slot, tween, TweenManager::Placement::Join, 0.0f);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (TweenSlot* slot = Slot()) Manager()->Place(*slot, tween, TweenManager::Placement::Insert, atTime);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenSlot* slot = Slot();
  if (slot == nullptr || !slot->IsSequence()) return *this;
  if (slot->started) {
    Manager()->Warn(*slot, "cannot add to a sequence that has started");
  } else if (seconds > 0.0f && std::isfinite(seconds)) {
    // A pause adds no item, it only moves the cursor. lastStart stays, so a following Join still
    // lines up with the last piece.
    slot->sequence->cursor += seconds;
    slot->duration = Manager()->SequenceLength(*slot);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  TweenSlot* slot = Slot();
  if (slot == nullptr || !slot->IsSequence()) return *this;
  if (slot->started) {
    Manager()->Warn(*slot, "cannot add to a sequence that has started");
  } else if (seconds > 0.0f && std::isfinite(seconds)) {
    // Items and both marks must shift together, or later Append and Join calls would lose their
    // place. Prepending 2 seconds moves an item at 1 to 3 and a cursor at 3 to 5.
    SequenceTimeline& timeline = *slot->sequence;
    for (SequenceTimeline::Item& item : timeline.items) item.start += seconds;
    timeline.cursor += seconds;
    timeline.lastStart += seconds;
    slot->duration = Manager()->SequenceLength(*slot);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  TweenSlot* slot = Slot();
  if (slot != nullptr && slot->IsSequence())
    Manager()->PlaceCallback(*slot, std::move(callback), slot->sequence->cursor);
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback callback) {
  TweenSlot* slot = Slot();
  if (slot != nullptr && slot->IsSequence()) Manager()->PlaceCallback(*slot, std::move(callback), atTime);
  return *this;
}

}  // namespace Engine
