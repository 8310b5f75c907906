/*
 * Records and logs each address, and reports success so callers carry on as usual.
 */
#include "engine/platform/headless/RecordingUrlOpener.h"

#include "engine/log/Debug.h"

namespace Engine {

bool RecordingUrlOpener::OpenUrl(const std::string& url) {
  _opened.push_back(url);
  Debug::Log("Headless: would open " + url);
  return true;
}

}  // namespace Engine
