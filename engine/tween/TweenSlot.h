#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/SequenceTimeline.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

// One tween or sequence in the manager's pool. Internal to the tween module: game code holds Tween
// handles, which find their slot by index and generation.
struct TweenSlot {
  using Callback = std::function<void()>;
  static constexpr uint32_t NoParent = UINT32_MAX;
  enum class State : uint8_t { Free, Alive, Dead };

  // Identity
  uint32_t index = 0;
  uint32_t generation = 1;
  State state = State::Free;
  uint32_t parent = NoParent;  // the sequence that owns this tween
  uint64_t serial = 0;         // creation number, for logs

  // Timing: `position` runs from 0 over the delay, then over duration x loops.
  double position = 0.0;
  float delay = 0.0f;
  double duration = 0.0;  // one loop; a speed-based tween holds its speed until it starts
  int loops = 1;          // -1: endless
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float easeParam = NAN;  // Back overshoot or Elastic amplitude; NaN: the default
  float easePeriod = NAN;
  bool ignoreTimeScale = false;
  bool speedBased = false;
  bool relative = false;
  bool snapping = false;
  bool autoKill = true;
  bool paused = false;
  bool started = false;
  bool completed = false;
  bool hasLife = false;

  // Targeting
  const void* target = nullptr;
  std::weak_ptr<const void> life;
  std::string id;

  std::function<float(float)> customEase;
  Callback onStart;
  Callback onUpdate;
  Callback onStepComplete;
  Callback onComplete;
  Callback onKill;

  std::unique_ptr<TweenDriver> driver;
  std::unique_ptr<SequenceTimeline> sequence;

  bool IsAlive() const { return state == State::Alive; }
  bool IsSequence() const { return sequence != nullptr; }
  bool IsNested() const { return parent != NoParent; }
  bool LifeLost() const { return hasLife && life.expired(); }
  bool Endless() const { return loops < 0; }
  // One loop times the loops; infinite for endless tweens.
  double Total() const { return loops < 0 ? INFINITY : duration * loops; }
  // Delay plus every loop (finite for nested tweens, whose loops are always finite).
  double Full() const { return delay + Total(); }

  // Back to a free slot; the new generation turns every old handle dead.
  void Recycle() {
    ++generation;
    state = State::Free;
    parent = NoParent;
    serial = 0;
    position = 0.0;
    delay = 0.0f;
    duration = 0.0;
    loops = 1;
    loopsDone = 0;
    loopType = LoopType::Restart;
    ease = Ease::OutQuad;
    easeParam = NAN;
    easePeriod = NAN;
    ignoreTimeScale = speedBased = relative = snapping = paused = started = completed = hasLife = false;
    autoKill = true;
    target = nullptr;
    life.reset();
    id.clear();
    customEase = nullptr;
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    driver.reset();
    sequence.reset();
  }
};

}  // namespace Engine
