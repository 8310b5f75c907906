#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

// Plays an AnimatorController on its object. Each Update, while enabled and active, with the
// scaled frame time:
//   1. a Play() request switches state; otherwise the default state is entered if none is playing
//      yet, then transitions are checked (any-state ones first, then the current state's, each in
//      the order added) and the first whose conditions hold fires: its trigger is consumed, the old
//      state's behaviours get OnStateExit, the new one's OnStateEnter, its time starts at 0.
//      At most one state change per frame.
//   2. the state's normalized time advances by deltaTime * Speed() * state speed / state length;
//   3. the state's behaviours get OnStateUpdate with that time;
//   4. the clips' tracks are written to their targets: the current clip's values (looping states at
//      the fractional part of the time, others held at 1), rest values for the tracks it lacks.
// A disabled animator does nothing at all: its time, triggers and pose stay as they were, and it
// goes on from there when enabled again.
class Animator : public Behaviour {
 public:
  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  const std::shared_ptr<const AnimatorController>& RuntimeController() const { return _controller; }
  // Replaces the state machine: fresh behaviours, triggers cleared, no state until the next update
  // enters the default one, rest pose captured again then. Refused from inside this animator's
  // own behaviour callbacks.
  void SetRuntimeController(std::shared_ptr<const AnimatorController> controller);

  // A trigger stays set until a transition consumes it or it is reset; setting it again while it is
  // set changes nothing. A name no transition of the controller uses is ignored with a warning.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Switches to the state at the next update (in place of that update's transitions), starting at
  // the given normalized time. An unknown state is ignored with a warning.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);

  bool HasState(std::string_view name) const;
  // Empty until the first update has entered a state.
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentState() && CurrentStateName() == name; }
  float NormalizedTime() const { return _time; }
  AnimatorStateInfo GetCurrentStateInfo() const;

  // Multiplies every state's playback speed; a non-finite value is refused.
  float Speed() const { return _speed; }
  void SetSpeed(float speed);

  // This animator's behaviour instances of the type, over all states in state order.
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> found;
    for (const auto& state : _behaviours) {
      for (const auto& behaviour : state) {
        if (auto* t = dynamic_cast<T*>(behaviour.get())) found.push_back(t);
      }
    }
    return found;
  }

 protected:
  void Update() override;

 private:
  struct Binding {
    std::string path;
    Ref<Transform> target;
    Transform* live = nullptr;  // target as of _checkedGeneration
    Vector3 restPosition;
    Quaternion restRotation;
    Vector3 restScale;
    bool position = false;
    bool rotation = false;
    bool scale = false;
    // This frame's values from the current clip.
    Vector3 offsetPosition;
    Quaternion offsetRotation;
    Vector3 scaleFactor;
  };
  struct PendingPlay {
    int state;
    float normalizedTime;
  };

  void Evaluate(float deltaTime);
  void CheckTransitions();
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void Fire(int transitionIndex);
  void SwitchTo(int state, float normalizedTime);
  void Bind();
  void MapTracks(const std::shared_ptr<const AnimationClip>& clip);
  void ApplyClip();
  const AnimatorState* CurrentState() const;
  std::string Describe() const;
  template <class F>
  void CallBehaviours(int state, const char* callback, F&& call);

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> _behaviours;
  std::vector<std::string> _triggers;
  std::vector<Binding> _bindings;
  // The binding each track of _trackClip drives (-1: none), found by path once per clip instead of
  // on every frame; the clip is held so that its address cannot come back as another clip's.
  std::shared_ptr<const AnimationClip> _trackClip;
  std::vector<int> _trackBindings;
  // The scene's free generation when the bindings' targets were last checked: reading each Ref's life
  // token every frame is a cache miss per animated object in a large crowd.
  uint64_t _checkedGeneration = ~uint64_t{0};
  std::optional<PendingPlay> _pending;
  int _current = -1;
  float _time = 0.0f;
  float _speed = 1.0f;
  bool _bound = false;
  bool _evaluating = false;
};

}  // namespace Engine
