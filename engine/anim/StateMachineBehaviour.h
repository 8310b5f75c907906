#pragma once

namespace Engine {

class Animator;
struct AnimatorState;

// Code attached to an animator state. Each animator gets its own instances (made from the state's
// factories when the controller is bound), so a behaviour may keep per-character data. An exception
// thrown from a callback is logged and the animator's frame goes on.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour();

  // The state was entered (its normalized time is 0, or what Play asked for).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorState& /*state*/) {}
  // Every evaluated frame in the state, after its time advanced; the time keeps growing past 1.
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorState& /*state*/,
                             float /*normalizedTime*/) {}
  // The state is being left, before the next state is entered.
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorState& /*state*/) {}
};

}  // namespace Engine
