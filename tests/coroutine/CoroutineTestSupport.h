#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "coroutine/CoroutineWorker.h"
#include "coroutine/ZelCoroutine.h"
#include "engine/core/Connection.h"
#include "engine/log/LogCapture.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "utils/ZelLog.h"

namespace CoroutineTest {

using Journal = std::vector<std::string>;

// Records "<tag><i>" at each step and waits `wait()` after it.
inline Engine::Routine Steps(Journal* journal, std::string tag, int steps,
                             std::function<Engine::WaitInstruction()> wait) {
  for (int i = 0; i < steps; ++i) {
    journal->push_back(tag + std::to_string(i));
    co_yield wait();
  }
}
inline Engine::Routine Ticks(Journal* journal, std::string tag, int steps) {
  return Steps(journal, std::move(tag), steps, Engine::Wait::NextFrame);
}
// Two routine definitions, named as production code names them.
inline Engine::Routine TickDefinition(Journal* journal, std::string tag, int steps = 2) {
  return Ticks(journal, std::move(tag), steps).Named("Test.TickDefinition");
}
inline Engine::Routine OtherDefinition(Journal* journal, std::string tag, int steps = 2) {
  return Ticks(journal, std::move(tag), steps).Named("Test.OtherDefinition");
}

// A fresh engine per test, the controller's log fully open and captured, and one journal that
// routine steps, callbacks and the controller's events all write to, in order.
class CoroutineFixture : public ::testing::Test {
 protected:
  using Controller = ZelkoCoroutine::CoroutineController;

  CoroutineFixture() {
    ZelkoLog::ZelLog::IsDebugModeOn = true;
    Controller::Log().DebugLevel = ZelkoLog::DebugLevels::None;
    // Debug builds would abort on a start that cannot have been meant; the tests note it instead.
    previousAssertion = Controller::SetAssertionHandler(
        [this](const std::string& message) { assertions.push_back(message); });
    startedConnection = Controller::CoroutineStarted.Subscribe(
        [this](const std::shared_ptr<ZelkoCoroutine::ZelCoroutine>& c) {
          journal.push_back("started " + c->Key());
        });
    finishedConnection = Controller::CoroutineFinished.Subscribe(
        [this](const std::shared_ptr<ZelkoCoroutine::ZelCoroutine>& c, bool stopped) {
          journal.push_back("finished " + c->Key() + (stopped ? " stopped" : " ended"));
        });
  }
  ~CoroutineFixture() override {
    Controller::SetAssertionHandler(std::move(previousAssertion));
    ZelkoLog::ZelLog::IsDebugModeOn = false;
    Controller::Log().DebugLevel = ZelkoLog::DebugLevels::Warning;
  }

  // A completion callback that writes "cb <name> stopped|ended".
  Controller::FinishedCallback Callback(std::string name) {
    return
        [this, name](bool stopped) { journal.push_back("cb " + name + (stopped ? " stopped" : " ended")); };
  }
  Controller::Action Note(std::string text) {
    return [this, text] { journal.push_back(text); };
  }
  bool Wrote(const std::string& line) const {
    return std::find(journal.begin(), journal.end(), line) != journal.end();
  }

  void Frame(double seconds = 0.1) { world.Step(1, seconds); }
  // Steps frames of `seconds` until the clock reaches `time`.
  void RunUntil(double time, double seconds = 0.05) {
    while (world.now < time - 1e-9) world.Step(1, seconds);
  }
  std::vector<std::string> ActiveKeys() const {
    ZelkoCoroutine::CoroutineWorker* worker = ZelkoCoroutine::CoroutineWorker::Instance();
    return worker ? worker->ActiveCoroutines() : std::vector<std::string>{};
  }

  Engine::LogCapture log;
  Journal journal;
  std::vector<std::string> assertions;
  Controller::AssertionHandler previousAssertion;
  EngineTest::SteppedContext world;
  Engine::Connection startedConnection;
  Engine::Connection finishedConnection;
};

}  // namespace CoroutineTest
