/*
 * Builds a state machine's tables and answers lookups on them by name or index. A state's index is
 * its position in _states, which only grows, so an index stays valid once handed out. _fromState
 * grows in step with _states, and _targets with _transitions. States must be added before the
 * transitions that name them, because AddTransition resolves both names to indices at once.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"

namespace Engine {

namespace {
// Lives as long as the program, so TransitionsFrom can return a reference to it.
const std::vector<int> kNoTransitions;
}

// The returned reference stays valid while more states are added, because the vector holds
// pointers to separately allocated states. On a duplicate name the length and loop arguments are
// dropped and the existing state keeps its own.
AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop) {
  if (int existing = StateIndex(name); existing >= 0) {
    Debug::LogError("AnimatorController '" + _name + "': state '" + name + "' already exists");
    return *_states[static_cast<size_t>(existing)];
  }
  if (!std::isfinite(length) || length <= 0.0f) {
    Debug::LogError("AnimatorController '" + _name + "': state '" + name +
                    "' needs a positive length; using 1 s");
    length = 1.0f;
  }
  auto state = std::make_unique<AnimatorState>();
  state->name = std::move(name);
  state->length = length;
  state->loop = loop;
  _states.push_back(std::move(state));
  // AddTransition indexes this list by state, so each state needs its entry even if nothing ever
  // leaves it.
  _fromState.emplace_back();
  if (_defaultState < 0) _defaultState = 0;
  return *_states.back();
}

bool AnimatorController::SetDefaultState(std::string_view name) {
  int index = StateIndex(name);
  if (index < 0) {
    Debug::LogError("AnimatorController '" + _name + "': no state '" + std::string(name) +
                    "' to make default");
    return false;
  }
  _defaultState = index;
  return true;
}

bool AnimatorController::AddTransition(AnimatorTransition transition) {
  const std::string what = "AnimatorController '" + _name + "': transition " +
                           (transition.from.empty() ? std::string("(any state)") : transition.from) + " -> " +
                           transition.to;
  // Here -1 means any state, but StateIndex also returns -1 for an unknown name, so the check
  // below looks at the name as well as the index.
  int from = transition.from.empty() ? -1 : StateIndex(transition.from);
  int to = StateIndex(transition.to);
  if ((!transition.from.empty() && from < 0) || to < 0) {
    Debug::LogError(what + " names a state that does not exist");
    return false;
  }
  if (transition.trigger.empty() && !transition.exitTime) {
    Debug::LogError(what + " needs a trigger or an exit time");
    return false;
  }
  if (transition.exitTime && !std::isfinite(*transition.exitTime)) {
    Debug::LogError(what + " has a non-finite exit time");
    return false;
  }
  // Nothing is stored until every check has passed, so a refused transition leaves no trace. The
  // trigger must be copied before the transition is moved from below.
  if (!transition.trigger.empty() && !HasTrigger(transition.trigger)) _triggers.push_back(transition.trigger);
  int index = static_cast<int>(_transitions.size());
  _transitions.push_back(std::move(transition));
  _targets.push_back(to);
  if (from < 0) {
    _anyState.push_back(index);
  } else {
    _fromState[static_cast<size_t>(from)].push_back(index);
  }
  return true;
}

bool AnimatorController::AddTransition(std::string from, std::string to, std::string trigger,
                                       std::optional<float> exitTime) {
  AnimatorTransition t;
  // An empty name would mean any state in the struct overload, so it is refused here rather than
  // silently widening the transition to every state.
  if (from.empty()) {
    Debug::LogError("AnimatorController '" + _name +
                    "': use AddAnyStateTransition for any-state transitions");
    return false;
  }
  t.from = std::move(from);
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  t.exitTime = exitTime;
  return AddTransition(std::move(t));
}

bool AnimatorController::AddAnyStateTransition(std::string to, std::string trigger,
                                               bool canTransitionToSelf) {
  AnimatorTransition t;
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  t.canTransitionToSelf = canTransitionToSelf;
  return AddTransition(std::move(t));
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i) {
    if (_states[i]->name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  int index = StateIndex(name);
  return index < 0 ? nullptr : _states[static_cast<size_t>(index)].get();
}

AnimatorState* AnimatorController::FindState(std::string_view name) {
  int index = StateIndex(name);
  return index < 0 ? nullptr : _states[static_cast<size_t>(index)].get();
}

// An index outside the states, such as -1 for no current state, gives the empty list, so a caller
// can loop over the result without checking first.
const std::vector<int>& AnimatorController::TransitionsFrom(int stateIndex) const {
  if (stateIndex < 0 || static_cast<size_t>(stateIndex) >= _fromState.size()) return kNoTransitions;
  return _fromState[static_cast<size_t>(stateIndex)];
}

bool AnimatorController::HasTrigger(std::string_view name) const {
  return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

}  // namespace Engine
