#pragma once

namespace ZelkoTQ {

// Level progress reporting. Stand-in: each call writes one line to the engine's log and nothing is
// measured or sent yet.
class ZelTqPlayerProgress {
 public:
  // Starts the progress record of the level that just started.
  void StartProgress();
  // Closes that record with status 1 (won) or 0 (lost).
  void StopProgress(int status);
};

}  // namespace ZelkoTQ
