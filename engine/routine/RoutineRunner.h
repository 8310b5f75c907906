#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineState.h"
#include "engine/time/TimeState.h"

namespace Engine {

// Runs routines for one engine context. Hosts are opaque keys: the object model stops a host's
// routines when the host is deactivated or destroyed.
//
// Order: routines are advanced once per frame (Tick), in start order; a routine started during a
// tick has already run to its first yield and is not advanced again in that tick. Routines
// waiting for a physics step are advanced after each fixed step (TickFixedStep).
class RoutineRunner {
 public:
  explicit RoutineRunner(const TimeState& time) : _time(time) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine's body now, up to its first yield. An invalid routine gives an empty handle.
  RoutineHandle Start(Routine routine, const void* host);

  // Stopped routines run no further code; their frames are released (at once, or as soon as a
  // routine that stops itself reaches its next yield or its wait condition returns).
  void Stop(const RoutineHandle& handle);
  void StopAll(const void* host);
  void StopNamed(const void* host, std::string_view name);
  void StopEverything();

  void Tick();
  void TickFixedStep();

  size_t RunningCount() const;
  size_t RunningCount(const void* host) const;

 private:
  void Advance(RoutineState& state);
  bool Ready(RoutineState& state);
  void RecordYield(RoutineState& state, WaitInstruction wait);
  void Release(RoutineState& state);
  void RequestStop(RoutineState& state);
  void Fail(RoutineState& state, const char* what);
  void Compact();

  const TimeState& _time;
  std::vector<std::shared_ptr<RoutineState>> _routines;
  // Entries of _routines per host, finished ones included until compacted: stopping a host that has
  // none (most destroyed behaviours) costs one look-up instead of a pass over every routine.
  std::unordered_map<const void*, size_t> _entriesByHost;
  uint64_t _nextId = 1;
  int _tickDepth = 0;
};

}  // namespace Engine
