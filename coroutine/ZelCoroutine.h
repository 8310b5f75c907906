#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Wait.h"

namespace ZelkoCoroutine {

// The handle of one routine registered with the CoroutineController. The registry holds it while its
// key is registered and the host's wrapper holds it until the wrapper ends, so it is always owned
// through a std::shared_ptr (create it with std::make_shared).
//
// The wrapper steps the wrapped routine itself, one yield at a time, so that a stop takes effect at
// the next resumption and no later step of a stopped routine ever runs.
class ZelCoroutine : public std::enable_shared_from_this<ZelCoroutine> {
 public:
  using FinishedCallback = std::function<void(bool isStopped)>;

  // An invalid routine is allowed: the handle then finishes on its first resumption.
  ZelCoroutine(std::string key, Engine::Routine routine, FinishedCallback callback = {});
  ~ZelCoroutine();
  ZelCoroutine(const ZelCoroutine&) = delete;
  ZelCoroutine& operator=(const ZelCoroutine&) = delete;

  // The registry key; fixed at construction because the registry is indexed by it.
  const std::string& Key() const { return _key; }
  // The caller's completion callback, called with the stopped flag when the wrapper ends.
  const FinishedCallback& Callback() const { return _callback; }
  void SetCallback(FinishedCallback callback) { _callback = std::move(callback); }
  bool Running() const { return _running; }

  // Sets the running flag and has the host start the wrapper, whose first step only waits for the
  // next frame: none of the wrapped routine runs inside this call. A handle runs once; later calls
  // do nothing.
  void Start();
  // Clears the running flag and sets the stopped flag, nothing else; the wrapper notices when the
  // wait it is in completes.
  void Stop();

  // True while the wrapper lives on its host. It dies without finishing when the host is
  // deactivated or destroyed, and the controller drops such orphans from its registry.
  bool WrapperAlive() const { return _wrapper.IsRunning(); }

  // Raised once when the wrapper ends, after the callback, with the stopped flag.
  Engine::Event<const std::shared_ptr<ZelCoroutine>&, bool> Finished;

 private:
  static Engine::Routine CallWrapper(std::shared_ptr<ZelCoroutine> self);
  // Runs the wrapped routine up to its next wait and returns that wait; nothing once it has ended
  // (or failed, which is logged). Nested routines are stepped here too.
  std::optional<Engine::WaitInstruction> Advance();
  // Destroys the wrapped routine's frames, innermost first.
  void ReleaseFrames();

  std::string _key;
  FinishedCallback _callback;
  // The wrapped routine's frame first, then the routines it runs nested; the last one runs.
  std::vector<Engine::Routine::Handle> _frames;
  std::string _routineName;
  bool _running = false;
  bool _stopped = false;
  bool _started = false;
  Engine::RoutineHandle _wrapper;
};

}  // namespace ZelkoCoroutine
