/*
 * Support for the animator tests: a small headless world that makes animators and steps them, and
 * state behaviours that either record their callbacks or throw from them. A test adds the
 * behaviours to a controller's states, passes the controller to MakeAnimator, steps the world and
 * then reads the journal or the animator.
 */
#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace EngineTest {

// Writes "enter S", "update S 1.25", "exit S" lines into a shared journal.
class JournalBehaviour : public Engine::StateMachineBehaviour {
 public:
  // The journal is not owned and must outlive every animator that may still call the behaviour.
  explicit JournalBehaviour(std::vector<std::string>* journal) : _journal(journal) {}
  void OnStateEnter(Engine::Animator&, const Engine::AnimatorState& state) override {
    _journal->push_back("enter " + state.name);
  }
  void OnStateUpdate(Engine::Animator&, const Engine::AnimatorState& state, float normalizedTime) override {
    std::ostringstream line;
    // Default stream formatting drops trailing zeros, so 1.0 is written as "1" and 0.25 as "0.25";
    // expected journals must be spelled that way.
    line << "update " << state.name << " " << normalizedTime;
    _journal->push_back(line.str());
  }
  void OnStateExit(Engine::Animator&, const Engine::AnimatorState& state) override {
    _journal->push_back("exit " + state.name);
  }

 private:
  std::vector<std::string>* _journal;
};

class ThrowingBehaviour : public Engine::StateMachineBehaviour {
 public:
  void OnStateEnter(Engine::Animator&, const Engine::AnimatorState&) override {
    throw std::runtime_error("enter");
  }
  void OnStateUpdate(Engine::Animator&, const Engine::AnimatorState&, float) override {
    throw std::runtime_error("update");
  }
};

// A headless world stepped in quarter seconds, so normalized times stay exact.
class AnimatorWorld {
 public:
  static constexpr double kFrame = 0.25;

  Engine::Animator& MakeAnimator(std::shared_ptr<const Engine::AnimatorController> c,
                                 const std::string& name = "Hero") {
    Engine::GameObject& go = platform.scene().CreateGameObject(name);
    // The scene's object holds the animator, so the returned reference must not be used after this
    // world is gone.
    return go.AddComponent<Engine::Animator>(std::move(c));
  }
  void Step(int frames = 1, double seconds = kFrame) { platform.Step(frames, seconds); }

  Engine::HeadlessPlatform platform;
};

}  // namespace EngineTest
