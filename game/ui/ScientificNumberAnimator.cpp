/*
 * Rolls a displayed number to a new value with a coroutine that runs on a host behaviour.
 * UpdateValue queues the completion, stops a running routine and starts Run, which adds a share of
 * the difference each frame, writes it through the formatter and the sink, and finally raises
 * UpdateComplete. _running is how a new update or the destructor finds the routine to stop.
 */
#include "game/ui/ScientificNumberAnimator.h"

#include "engine/routine/Wait.h"
#include "engine/time/Time.h"
#include "game/ui/numbers/Extensions.h"

namespace Quenzo::FloatingPoint {

const ScientificFloatFormatter ScientificNumberAnimator::DefaultFormatter = [](const ScientificFloat& value) {
  return Extensions::Beautify(value, 2);
};

ScientificNumberAnimator::ScientificNumberAnimator(Engine::Behaviour& host, TextSink setText,
                                                   ScientificFloat value, ScientificFloatFormatter formatter)
    : _behaviour(host), _setText(std::move(setText)), _value(value) {
  SetFormat(formatter ? std::move(formatter) : DefaultFormatter);
}

ScientificNumberAnimator::~ScientificNumberAnimator() {
  // The routine refers to this animator: it must not outlive it.
  if (_behaviour && _running.IsRunning()) _behaviour->StopCoroutine(_running);
}

void ScientificNumberAnimator::SetFormat(ScientificFloatFormatter formatter) {
  _formatter = std::move(formatter);
  Write();
}

void ScientificNumberAnimator::UpdateValue(ScientificFloat to, float timer,
                                           std::function<void()> onComplete) {
  // Measured from the value reached so far, so an interrupting update carries on from there.
  ScientificFloat difference = to - _value;
  UpdateComplete.AddOnce([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
  if (_running.IsRunning() && _behaviour) _behaviour->StopCoroutine(_running);
  _running = {};
  if (!_behaviour) return;
  Engine::RoutineHandle started = _behaviour->StartCoroutine(Run(to, difference, timer));
  // A zero-length update has already completed inside StartCoroutine.
  if (started.IsRunning()) _running = started;
}

Engine::Routine ScientificNumberAnimator::Run(ScientificFloat to, ScientificFloat difference, float total) {
  float remaining = total;
  while (remaining > 0.0f) {
    co_yield Engine::Wait::NextFrame();
    float step = Engine::Time::DeltaTime();
    remaining -= step;
    // A difference of 100 over 2 s gains 25 in a 0.5 s frame. The last frame can overshoot, so the
    // exact target is assigned after the loop.
    _value = _value + difference * ScientificFloat(step) / ScientificFloat(total);
    Write();
  }
  _value = to;
  Write();
  // Cleared before the event because a handler may call UpdateValue: the handle that call stores
  // must not be wiped afterwards.
  _running = {};
  UpdateComplete.Raise();
}

}  // namespace Quenzo::FloatingPoint
