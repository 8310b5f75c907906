/*
 * Shared helpers for the core tests: a context that is advanced by hand, and a behaviour that
 * writes each notification it gets into a journal. Tests step the context and compare the journal
 * with the expected order.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"

namespace EngineTest {

// A context made current, stepped by hand with exact time.
class SteppedContext {
 public:
  SteppedContext() { context.MakeCurrent(); }
  // RunFrame takes an absolute time, so now accumulates across calls and must never go back.
  void Step(int frames = 1, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      now += seconds;
      context.RunFrame(now);
    }
  }
  Engine::Scene& scene() { return context.scene(); }

  Engine::Context context;
  double now = 0.0;
};

// Records its notifications as "name.Event" lines into a shared journal.
class Recorder : public Engine::Behaviour {
 public:
  // The journal is borrowed and must outlive the recorder, which still writes to it while being
  // torn down.
  explicit Recorder(std::vector<std::string>* journal) : _journal(journal) {}
  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  // The line is written before the callback runs, so whatever the callback sets off appears after
  // it.
  void Note(const char* what, const std::function<void(Recorder&)>& extra) {
    _journal->push_back(name() + "." + what);
    if (extra) extra(*this);
  }
  std::vector<std::string>* _journal;
};

}  // namespace EngineTest
