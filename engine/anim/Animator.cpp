/*
 * Plays a controller's states on a transform hierarchy: an evaluation takes the pending play or
 * else at most one transition, advances the normalized time, calls the state behaviours and then
 * writes the clip's pose. Triggers and Play only leave requests for a later Evaluate to read.
 * Poses are computed from rest values captured at the first evaluation after a controller is set,
 * so offsets do not pile up from frame to frame. Bindings are shared by the clips of all states,
 * one per path, and the playing clip's tracks refer to them by index.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

// CurrentStateName returns a reference, so its answer for no state has to outlive the call.
const std::string kNoState;

// Clears a flag when the scope ends, also when a callback throws past it.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : _flag(flag) { _flag = true; }
  ~FlagScope() { _flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& _flag;
};

}  // namespace

Animator::Animator() = default;

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetRuntimeController(std::move(controller));
}

Animator::~Animator() = default;

void Animator::SetRuntimeController(std::shared_ptr<const AnimatorController> controller) {
  // State behaviours are called from a loop over _behaviours with a reference into the controller;
  // replacing either there would leave both dangling.
  if (_evaluating) {
    Debug::LogError("Animator: the controller cannot be replaced from its own state behaviours");
    return;
  }
  _controller = std::move(controller);
  _behaviours.clear();
  _triggers.clear();
  _bindings.clear();
  _checkedGeneration = ~uint64_t{0};
  _trackClip.reset();
  _trackBindings.clear();
  _pending.reset();
  _current = -1;
  _time = 0.0f;
  _bound = false;
  if (!_controller) return;
  // One list per state, at the state's own index, so CallBehaviours can look it up directly.
  _behaviours.resize(static_cast<size_t>(_controller->StateCount()));
  for (int i = 0; i < _controller->StateCount(); ++i) {
    const AnimatorState& state = _controller->State(i);
    for (const auto& factory : state.behaviours) {
      try {
        // A factory that returns null adds nothing, and one that throws loses only its own
        // behaviour.
        if (auto behaviour = factory()) _behaviours[static_cast<size_t>(i)].push_back(std::move(behaviour));
      } catch (const std::exception& e) {
        Debug::LogError("Animator: making a behaviour of state '" + state.name + "' threw: " + e.what());
      } catch (...) {
        Debug::LogError("Animator: making a behaviour of state '" + state.name + "' threw");
      }
    }
  }
}

void Animator::SetTrigger(std::string_view name) {
  if (!_controller || !_controller->HasTrigger(name)) {
    Debug::LogWarning("Animator: no trigger named '" + std::string(name) + "'");
    return;
  }
  // Kept free of duplicates, since ResetTrigger erases a single entry: a trigger set twice before
  // an evaluation still fires once.
  if (!IsTriggerSet(name)) _triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = std::find(_triggers.begin(), _triggers.end(), name);
  if (it != _triggers.end()) _triggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

// Only records the request. The next Evaluate makes the switch, and a second Play before then
// replaces the first.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  int index = _controller ? _controller->StateIndex(stateName) : -1;
  if (index < 0) {
    Debug::LogWarning("Animator: no state named '" + std::string(stateName) + "' to play");
    return;
  }
  // Values above 1 pass through: 2.25 starts a looping state a quarter into its third pass.
  if (!std::isfinite(normalizedTime) || normalizedTime < 0.0f) normalizedTime = 0.0f;
  _pending = PendingPlay{index, normalizedTime};
}

bool Animator::HasState(std::string_view name) const {
  return _controller && _controller->StateIndex(name) >= 0;
}

const std::string& Animator::CurrentStateName() const {
  const AnimatorState* state = CurrentState();
  return state ? state->name : kNoState;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  AnimatorStateInfo info;
  info.normalizedTime = _time;
  if (const AnimatorState* state = CurrentState()) {
    info.name = state->name;
    info.length = state->length;
    info.loop = state->loop;
    info.speed = state->speed;
  }
  return info;
}

void Animator::SetSpeed(float speed) {
  if (!std::isfinite(speed)) {
    Debug::LogError("Animator: refused a non-finite speed");
    return;
  }
  // A negative speed is accepted; with a positive state speed it runs time back to 0, where
  // Evaluate holds it.
  _speed = speed;
}

void Animator::Update() {
  Evaluate(Time::DeltaTime());
}

void Animator::Evaluate(float deltaTime) {
  if (!_controller || _controller->StateCount() == 0) return;
  FlagScope evaluating(_evaluating);
  // Binding waits until here, so the rest pose is whatever the targets have at this moment.
  if (!_bound) Bind();

  if (_pending) {
    // Copied and cleared before the switch, so a Play made in OnStateExit or OnStateEnter stays
    // pending for the next evaluation.
    PendingPlay play = *_pending;
    _pending.reset();
    SwitchTo(play.state, play.normalizedTime);
  } else {
    // The default state is entered first and its transitions are checked at once, so a trigger set
    // beforehand can already leave it in this evaluation.
    if (!CurrentState()) SwitchTo(_controller->DefaultStateIndex(), 0.0f);
    CheckTransitions();
  }

  const AnimatorState* state = CurrentState();
  if (!state) return;
  // Dividing by the length turns seconds into passes: 0.1 s at state speed 2 and length 0.8 adds
  // 0.25. The sum is not wrapped, so a looping state counts its passes. A non-finite result leaves
  // the time as it was.
  float advanced = _time + deltaTime * _speed * state->speed / state->length;
  _time = std::isfinite(advanced) ? std::max(0.0f, advanced) : _time;

  const float time = _time;
  CallBehaviours(_current, "OnStateUpdate",
                 [&](StateMachineBehaviour& b, const AnimatorState& s) { b.OnStateUpdate(*this, s, time); });
  // Comes after the behaviours, so the clip overwrites what OnStateUpdate set on the channels it
  // animates.
  ApplyClip();
}

// Any-state transitions go before those of the current state, and the first one whose conditions
// hold wins.
void Animator::CheckTransitions() {
  for (int index : _controller->AnyStateTransitions()) {
    const AnimatorTransition& t = _controller->Transitions()[static_cast<size_t>(index)];
    // Without this, an any-state transition with no conditions would restart its own target on
    // each evaluation.
    if (_controller->TransitionTarget(index) == _current && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t)) {
      Fire(index);
      return;
    }
  }
  for (int index : _controller->TransitionsFrom(_current)) {
    if (ConditionsHold(_controller->Transitions()[static_cast<size_t>(index)])) {
      Fire(index);
      return;
    }
  }
}

// A trigger and an exit time must both hold when both are given; with neither, the transition
// fires at the first check. The time compared is the one the previous evaluation reached, and an
// exit time of 2.5 waits for two and a half passes of a loop.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  if (!transition.trigger.empty() && !IsTriggerSet(transition.trigger)) return false;
  return !transition.exitTime || _time >= *transition.exitTime;
}

void Animator::Fire(int transitionIndex) {
  // Consumed before the switch, so a behaviour that sets it again on enter keeps it for later.
  ResetTrigger(_controller->Transitions()[static_cast<size_t>(transitionIndex)].trigger);
  SwitchTo(_controller->TransitionTarget(transitionIndex), 0.0f);
}

// OnStateExit runs while the old state and time are still current, OnStateEnter once both are
// replaced. Switching to the current state runs both as well.
void Animator::SwitchTo(int state, float normalizedTime) {
  if (state < 0 || state >= _controller->StateCount()) return;
  if (_current >= 0) {
    CallBehaviours(_current, "OnStateExit",
                   [&](StateMachineBehaviour& b, const AnimatorState& s) { b.OnStateExit(*this, s); });
  }
  _current = state;
  _time = normalizedTime;
  CallBehaviours(_current, "OnStateEnter",
                 [&](StateMachineBehaviour& b, const AnimatorState& s) { b.OnStateEnter(*this, s); });
}

// Exceptions are logged and the loop goes on, so one failing behaviour stops neither the others
// nor the switch in progress.
template <class F>
void Animator::CallBehaviours(int state, const char* callback, F&& call) {
  if (state < 0 || static_cast<size_t>(state) >= _behaviours.size()) return;
  const AnimatorState& definition = _controller->State(state);
  for (const auto& behaviour : _behaviours[static_cast<size_t>(state)]) {
    try {
      call(*behaviour, definition);
    } catch (const std::exception& e) {
      Debug::LogError(Describe() + ": " + callback + " of state '" + definition.name +
                      "' threw: " + e.what());
    } catch (...) {
      Debug::LogError(Describe() + ": " + callback + " of state '" + definition.name + "' threw");
    }
  }
}

// Captures the rest pose once per distinct path over the clips of all states, before ApplyClip has
// moved anything for this controller.
void Animator::Bind() {
  _bound = true;
  _bindings.clear();
  _checkedGeneration = ~uint64_t{0};
  _trackClip.reset();
  _trackBindings.clear();
  for (int i = 0; i < _controller->StateCount(); ++i) {
    const auto& clip = _controller->State(i).clip;
    if (!clip) continue;
    for (const ClipTrack& track : clip->Tracks()) {
      auto it = std::find_if(_bindings.begin(), _bindings.end(),
                             [&](const Binding& b) { return b.path == track.path; });
      if (it == _bindings.end()) {
        Binding binding;
        binding.path = track.path;
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (target) {
          binding.target = target;
          binding.restPosition = target->LocalPosition();
          binding.restRotation = target->LocalRotation();
          binding.restScale = target->LocalScale();
        } else {
          Debug::LogWarning(Describe() + ": clip '" + clip->Name() + "' animates '" + track.path +
                            "', which is not a child of the animator");
        }
        // A path without a target is stored too, so its warning is logged once however many tracks
        // use it.
        _bindings.push_back(std::move(binding));
        it = _bindings.end() - 1;
      }
      // The flags gather what any clip animates on this path; ApplyClip leaves the other channels
      // alone.
      switch (track.property) {
        case ClipProperty::Position:
          it->position = true;
          break;
        case ClipProperty::Rotation:
          it->rotation = true;
          break;
        case ClipProperty::Scale:
          it->scale = true;
          break;
      }
    }
  }
}

void Animator::ApplyClip() {
  if (_bindings.empty()) return;
  const AnimatorState* state = CurrentState();
  const AnimationClip* clip = state ? state->clip.get() : nullptr;
  // A loop wraps, 2.25 giving 0.25, while a state that does not loop holds its end, 1.7 giving 1.
  const float clipTime = state && state->loop ? _time - std::floor(_time) : std::min(_time, 1.0f);
  if (clip && (_trackClip.get() != clip || _trackBindings.size() != clip->Tracks().size()))
    MapTracks(state->clip);

  // Resets every binding, including those the current clip does not use, so parts moved by an
  // earlier state return to rest.
  for (Binding& binding : _bindings) {
    binding.offsetPosition = Vector3::Zero();
    binding.offsetRotation = Quaternion::Identity();
    binding.scaleFactor = Vector3::One();
  }
  if (clip) {
    const std::vector<ClipTrack>& tracks = clip->Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
      const ClipTrack& track = tracks[i];
      if (_trackBindings[i] < 0) continue;  // a track added after binding
      Binding* it = &_bindings[static_cast<size_t>(_trackBindings[i])];
      // Tracks with the same path and property combine: positions add up, rotations multiply in
      // track order and scales multiply per axis.
      Vector3 value = track.curve.Evaluate(clipTime);
      switch (track.property) {
        case ClipProperty::Position:
          it->offsetPosition += value;
          break;
        case ClipProperty::Rotation:
          it->offsetRotation = it->offsetRotation * Quaternion::Euler(value);
          break;
        case ClipProperty::Scale:
          it->scaleFactor = Vector3::Scale(it->scaleFactor, value);
          break;
      }
    }
  }
  const uint64_t generation = gameObject().scene().FreeGeneration();
  // The pointers in live are fetched again only when the scene's generation has changed, which
  // spares a lookup per binding on other frames.
  if (generation != _checkedGeneration) {
    for (Binding& binding : _bindings) binding.live = binding.target.Get();
    _checkedGeneration = generation;
  }
  for (const Binding& binding : _bindings) {
    Transform* target = binding.live;
    if (!target) continue;
    if (binding.position) target->SetLocalPosition(binding.restPosition + binding.offsetPosition);
    if (binding.rotation) target->SetLocalRotation(binding.restRotation * binding.offsetRotation);
    if (binding.scale) target->SetLocalScale(Vector3::Scale(binding.restScale, binding.scaleFactor));
  }
}

void Animator::MapTracks(const std::shared_ptr<const AnimationClip>& clip) {
  // Holding the clip keeps its address from being reused, which the pointer comparison in
  // ApplyClip relies on.
  _trackClip = clip;
  _trackBindings.clear();
  for (const ClipTrack& track : clip->Tracks()) {
    auto it = std::find_if(_bindings.begin(), _bindings.end(),
                           [&](const Binding& b) { return b.path == track.path; });
    _trackBindings.push_back(it == _bindings.end() ? -1 : static_cast<int>(it - _bindings.begin()));
  }
}

const AnimatorState* Animator::CurrentState() const {
  if (!_controller || _current < 0 || _current >= _controller->StateCount()) return nullptr;
  return &_controller->State(_current);
}

std::string Animator::Describe() const {
  return "Animator on '" + name() + "'";
}

}  // namespace Engine
