#pragma once

#include <string>

namespace CpiTemplate::Game::Scripts {

// Content type ids of the game's own views, used with the navigation facade.
class GameContentTypes {
 public:
  GameContentTypes() = delete;

  static inline const std::string GameOverPanel = "GameOverPanel";
  static inline const std::string InGamePanel = "InGamePanel";
  static inline const std::string LoadingPanel = "LoadingPanel";
  static inline const std::string NoAdsPopup = "NoAdsPopup";
};

}  // namespace CpiTemplate::Game::Scripts
