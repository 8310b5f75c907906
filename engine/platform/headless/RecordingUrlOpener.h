#pragma once

#include <string>
#include <vector>

#include "engine/device/UrlOpenerProvider.h"

namespace Engine {

// The headless platform opens nothing: it keeps the addresses it was asked to open, for tests and
// the runner's log.
class RecordingUrlOpener : public UrlOpenerProvider {
 public:
  bool OpenUrl(const std::string& url) override;
  const std::vector<std::string>& Opened() const { return _opened; }
  void Clear() { _opened.clear(); }

 private:
  std::vector<std::string> _opened;
};

}  // namespace Engine
