#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace Engine {

// One state of an animator controller: shared definition data, never changed by playing it.
struct AnimatorState {
  using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: the state moves nothing
  float length = 1.0f;                        // seconds for one pass at speed 1
  bool loop = false;
  float speed = 1.0f;  // multiplies the animator's own speed
  std::vector<BehaviourFactory> behaviours;

  // Attaches a behaviour; every animator bound to the controller makes its own T(args...).
  template <class T, class... A>
  AnimatorState& AddBehaviour(A... args) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                  "state behaviours derive from StateMachineBehaviour");
    behaviours.push_back(
        [args...]() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(args...); });
    return *this;
  }
  AnimatorState& SetClip(std::shared_ptr<const AnimationClip> c) {
    clip = std::move(c);
    return *this;
  }
  AnimatorState& SetLoop(bool l) {
    loop = l;
    return *this;
  }
  // A non-finite speed is refused with an error.
  AnimatorState& SetSpeed(float s);
};

}  // namespace Engine
