#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace Engine {

// The runner's record of one started routine. `frames` is the nesting stack: the last one runs.
struct RoutineState {
  std::vector<Routine::Handle> frames;
  const void* host = nullptr;
  std::string name;
  uint64_t id = 0;
  WaitInstruction wait;
  double resumeAt = 0.0;
  int64_t yieldFrame = 0;
  int64_t yieldFixedStep = 0;
  bool executing = false;
  bool stopRequested = false;
  bool finished = false;
};

}  // namespace Engine
