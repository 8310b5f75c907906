#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace Engine {

// The shared definition of a state machine: states, transitions and the triggers they use. Built
// in code (or from data) once and handed to any number of animators as a shared pointer.
//
//   auto c = std::make_shared<AnimatorController>("Enemy");
//   c->AddState("Climb", 3.0f);
//   c->AddState("Run", 0.8f, true).SetClip(runClip);
//   c->AddTransition("Climb", "Run", "Run");
//   c->AddAnyStateTransition("Idle", "Idle");
class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : _name(std::move(name)) {}
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  const std::string& Name() const { return _name; }

  // The first state added is the default. A duplicate name is refused with an error (the existing
  // state is returned); a length that is not a positive finite number is logged and 1 s is used.
  AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = false);
  bool SetDefaultState(std::string_view name);

  // Both ends must be existing states and the transition needs a trigger or an exit time (or
  // both); anything else is refused with an error. Any-state transitions are checked before the
  // current state's own, each list in the order added.
  bool AddTransition(AnimatorTransition transition);
  bool AddTransition(std::string from, std::string to, std::string trigger,
                     std::optional<float> exitTime = {});
  bool AddAnyStateTransition(std::string to, std::string trigger, bool canTransitionToSelf = false);

  int StateCount() const { return static_cast<int>(_states.size()); }
  const AnimatorState& State(int index) const { return *_states[static_cast<size_t>(index)]; }
  // -1 when there is no such state.
  int StateIndex(std::string_view name) const;
  const AnimatorState* FindState(std::string_view name) const;
  AnimatorState* FindState(std::string_view name);
  int DefaultStateIndex() const { return _defaultState; }

  const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
  // Indices into Transitions(): the any-state ones, and those leaving one state.
  const std::vector<int>& AnyStateTransitions() const { return _anyState; }
  const std::vector<int>& TransitionsFrom(int stateIndex) const;
  int TransitionTarget(int transitionIndex) const { return _targets[static_cast<size_t>(transitionIndex)]; }

  // The trigger names used by the transitions: the ones an animator accepts.
  const std::vector<std::string>& Triggers() const { return _triggers; }
  bool HasTrigger(std::string_view name) const;

 private:
  std::string _name;
  std::vector<std::unique_ptr<AnimatorState>> _states;
  std::vector<std::vector<int>> _fromState;
  std::vector<AnimatorTransition> _transitions;
  std::vector<int> _targets;
  std::vector<int> _anyState;
  std::vector<std::string> _triggers;
  int _defaultState = -1;
};

}  // namespace Engine
