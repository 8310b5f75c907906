/*
 * Drives coroutines as cooperative routines: Start queues one and runs it to its first yield, and
 * the two tick methods resume those whose wait is over. Advance is where frames are resumed; it
 * walks the stack of nested frames and ends by recording a wait or releasing the state. Stops go
 * through RequestStop, which puts off the release while the routine's own code is on the call
 * stack. Finished entries stay in _routines until the outermost tick ends, so indexes hold during
 * a tick.
 */
#include "engine/routine/RoutineRunner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Debug.h"

namespace Engine {
namespace {

// Real and game clocks are summed from float deltas; a hair of tolerance keeps a 1 s wait at
// 0.1 s frames from slipping a frame through rounding.
constexpr double kTimeTolerance = 1e-7;

std::string Describe(const RoutineState& state) {
  return state.name.empty() ? "routine #" + std::to_string(state.id) : "routine '" + state.name + "'";
}

}  // namespace

RoutineRunner::~RoutineRunner() {
  for (auto& state : _routines) Release(*state);
}

// The state joins the list before its body runs, so that first run can already be stopped by host
// or name. If the body finishes at once, the handle refers to a finished state.
RoutineHandle RoutineRunner::Start(Routine routine, const void* host) {
  if (!routine.Valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->name = routine.Name();
  state->frames.push_back(routine.Release());
  state->host = host;
  state->id = _nextId++;
  _routines.push_back(state);
  ++_entriesByHost[host];
  RoutineHandle handle{state};
  Advance(*state);
  return handle;
}

// Runs the innermost frame until something really suspends the routine: a child frame is pushed
// and started, a finished one is popped and its caller resumed, all in the same call.
void RoutineRunner::Advance(RoutineState& state) {
  state.executing = true;
  while (!state.frames.empty()) {
    Routine::Handle frame = state.frames.back();
    try {
      frame.resume();
    } catch (const std::exception& e) {
      // Only reachable if resume itself throws; bodies' exceptions land in the promise.
      state.frames.back().promise().error = std::current_exception();
    }
    // A stop requested during resume() ends the run before the promise is read; Release destroys a
    // child left in it.
    if (state.stopRequested) break;
    auto& promise = frame.promise();
    if (promise.error) {
      // The local keeps the exception alive while Fail reads what(). An error ends the whole
      // stack: calling frames are destroyed without being resumed, so they can't catch it.
      std::exception_ptr error = std::exchange(promise.error, nullptr);
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Fail(state, e.what());
      } catch (...) {
        Fail(state, "unknown exception");
      }
      break;
    }
    if (frame.done()) {
      state.frames.pop_back();
      frame.destroy();
      continue;  // the caller of a nested routine goes on at once
    }
    if (promise.child) {
      state.frames.push_back(std::exchange(promise.child, {}));
      continue;
    }
    WaitInstruction wait = std::move(promise.wait);
    if (wait.kind == WaitInstruction::Kind::Routine && !wait.routine.IsRunning()) continue;
    RecordYield(state, std::move(wait));
    break;
  }
  state.executing = false;
  if (state.stopRequested || state.frames.empty()) Release(state);
}

void RoutineRunner::RecordYield(RoutineState& state, WaitInstruction wait) {
  state.yieldFrame = _time.FrameCount();
  state.yieldFixedStep = _time.FixedStepCount();
  switch (wait.kind) {
    case WaitInstruction::Kind::Seconds:
      // Turns the relative wait into a deadline: 1.5 s asked for at game time 10.0 gives 11.5.
      state.resumeAt = _time.GameTime() + wait.seconds;
      break;
    case WaitInstruction::Kind::Realtime:
      state.resumeAt = _time.RealtimeSinceStartup() + wait.seconds;
      break;
    default:
      break;
  }
  state.wait = std::move(wait);
}

bool RoutineRunner::Ready(RoutineState& state) {
  const WaitInstruction& wait = state.wait;
  // Tested before the frame check, so a waiter later in the list than its target can resume in the
  // very tick in which the target ends; an earlier one resumes a tick later.
  if (wait.kind == WaitInstruction::Kind::Routine) return !wait.routine.IsRunning();
  // A yield made in frame 12 is not ready before frame 13, even for a wait of 0 seconds.
  if (_time.FrameCount() <= state.yieldFrame) return false;
  switch (wait.kind) {
    case WaitInstruction::Kind::NextFrame:
      return true;
    case WaitInstruction::Kind::Seconds:
      return _time.GameTime() + kTimeTolerance >= state.resumeAt;
    case WaitInstruction::Kind::Realtime:
      return _time.RealtimeSinceStartup() + kTimeTolerance >= state.resumeAt;
    case WaitInstruction::Kind::Until:
    case WaitInstruction::Kind::While: {
      // The condition may stop this routine (or all of its host's): the stop waits until the call
      // returns, so neither the function nor the frames it may point into are freed under it.
      bool holds = true;
      state.executing = true;
      try {
        holds = !wait.condition || wait.condition();
      } catch (const std::exception& e) {
        Fail(state, e.what());
      } catch (...) {
        Fail(state, "unknown exception");
      }
      state.executing = false;
      if (state.stopRequested) {
        Release(state);
        return false;
      }
      return wait.kind == WaitInstruction::Kind::Until ? holds : !holds;
    }
    case WaitInstruction::Kind::FixedStep:
    case WaitInstruction::Kind::Routine:
      return false;
  }
  return false;
}

void RoutineRunner::Fail(RoutineState& state, const char* what) {
  Debug::LogError(Describe(state) + " stopped by an exception: " + what);
  RequestStop(state);
}

void RoutineRunner::Tick() {
  ++_tickDepth;
  const size_t count = _routines.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineState> state = _routines[i];
    if (state->finished || state->executing) continue;
    if (state->wait.kind == WaitInstruction::Kind::FixedStep) continue;
    if (Ready(*state) && !state->finished) Advance(*state);
  }
  --_tickDepth;
  Compact();
}

void RoutineRunner::TickFixedStep() {
  ++_tickDepth;
  const size_t count = _routines.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineState> state = _routines[i];
    if (state->finished || state->executing) continue;
    if (state->wait.kind != WaitInstruction::Kind::FixedStep) continue;
    // A yield recorded at step count 7 resumes once the count reaches 8, not in the step it was
    // made in.
    if (_time.FixedStepCount() > state->yieldFixedStep) Advance(*state);
  }
  --_tickDepth;
  Compact();
}

// While the routine is executing only the flag is set, because destroying a running coroutine
// would free the frame under its own code. Advance or Ready releases it afterwards.
void RoutineRunner::RequestStop(RoutineState& state) {
  if (state.finished) return;
  state.stopRequested = true;
  if (!state.executing) Release(state);
}

void RoutineRunner::Release(RoutineState& state) {
  // Innermost first, so a nested frame never outlives its caller's locals.
  while (!state.frames.empty()) {
    Routine::Handle frame = state.frames.back();
    // Popped before it is destroyed, so a destructor that stops this routine again can't destroy
    // the same frame twice.
    state.frames.pop_back();
    // A child is still here if the stop came during the resume that yielded it, before Advance
    // pushed it onto the stack.
    if (frame.promise().child) frame.promise().child.destroy();
    frame.destroy();
  }
  state.wait = {};
  state.finished = true;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  if (std::shared_ptr<RoutineState> state = handle.Lock()) RequestStop(*state);
}

// Routines that the stopping code starts for the same host are appended to the list, so this loop
// stops them too.
void RoutineRunner::StopAll(const void* host) {
  if (_entriesByHost.find(host) == _entriesByHost.end()) return;
  // Stopping may start or stop other routines (and grow the list): hold each matching state.
  for (size_t i = 0; i < _routines.size(); ++i) {
    if (_routines[i]->host != host) continue;
    std::shared_ptr<RoutineState> state = _routines[i];
    RequestStop(*state);
  }
}

void RoutineRunner::StopNamed(const void* host, std::string_view name) {
  if (_entriesByHost.find(host) == _entriesByHost.end()) return;
  for (size_t i = 0; i < _routines.size(); ++i) {
    if (_routines[i]->host != host || _routines[i]->name != name) continue;
    std::shared_ptr<RoutineState> state = _routines[i];
    RequestStop(*state);
  }
}

void RoutineRunner::StopEverything() {
  for (size_t i = 0; i < _routines.size(); ++i) {
    std::shared_ptr<RoutineState> state = _routines[i];
    RequestStop(*state);
  }
}

void RoutineRunner::Compact() {
  // A nested tick must not shift entries while an outer loop is indexing them.
  if (_tickDepth > 0) return;
  _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                 [this](const std::shared_ptr<RoutineState>& s) {
                                   if (!s->finished) return false;
                                   auto entry = _entriesByHost.find(s->host);
                                   // Balances the increment in Start. The host's key goes with its
                                   // last entry, which lets StopAll and StopNamed return early.
                                   if (entry != _entriesByHost.end() && --entry->second == 0)
                                     _entriesByHost.erase(entry);
                                   return true;
                                 }),
                  _routines.end());
}

size_t RoutineRunner::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return !s->finished; }));
}

size_t RoutineRunner::RunningCount(const void* host) const {
  return static_cast<size_t>(std::count_if(
      _routines.begin(), _routines.end(), [host](const auto& s) { return !s->finished && s->host == host; }));
}

}  // namespace Engine
