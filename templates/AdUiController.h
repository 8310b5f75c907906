#pragma once

namespace Game::ZelkoTemplates::UI {

// The ads' start-up hook: this game shows no ads, so there is nothing to set up.
class AdUiController {
 public:
  AdUiController() = delete;
  static void Initialize() {}
};

}  // namespace Game::ZelkoTemplates::UI
