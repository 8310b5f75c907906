#pragma once

#include <string>

#include "engine/device/UrlOpenerProvider.h"

namespace Engine {

// Opens addresses in a new browser window that gets no handle back to the game's page (noopener,
// noreferrer).
class WebUrlOpener : public UrlOpenerProvider {
 public:
  bool OpenUrl(const std::string& url) override;
};

}  // namespace Engine
