#include "tq/ZelTqPlayerProgress.h"

#include <string>

#include "engine/log/Debug.h"

namespace ZelkoTQ {

void ZelTqPlayerProgress::StartProgress() {
  Engine::Debug::Log("[ZelTq] StartProgress (not reported: no backend client yet)");
}

void ZelTqPlayerProgress::StopProgress(int status) {
  Engine::Debug::Log("[ZelTq] StopProgress status " + std::to_string(status) +
                     " (not reported: no backend client yet)");
}

}  // namespace ZelkoTQ
