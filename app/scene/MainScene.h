#pragma once

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "game/GamePanelsTemplate.h"
#include "game/levels/LevelsData.h"

namespace App {

// The game's one scene, built in code:
//   "Main Camera"       Camera tagged MainCamera, CameraRig framing every platform shape's spawn path
//   "EventSystem"
//   "Canvas"            screen-space canvas: the input catcher
//   "PanelCanvas"       scaled from the reference screen, above the level's canvas: "Panels" with the
//                       PanelManager and the game's panels (loading, in-game with the money, combo
//                       and upgrades, game-over with the league table and the coin flight)
//   "PopupCanvas", "OverlayCanvas"   the common popups and overlays with their managers and the dimmer
//                       (CommonUiTemplate); CommonUiController opens them from the backend's events
//   "DebugCanvas"       the debug page, in the builds that carry it (F1 or a three-finger tap)
//   "CrossfadeCanvas"   the cover between levels, above the game's own screens
//   "ZelAnalyticsController"  the analytics fan-out and its connectors
//   "ZelTqController"   the backend controller
//   "ZelTQAppsFlyerController"  the attribution controller, its SDK's stand-in set from SdkSettings
//   "GameControllers"   InGameController with the level list, GameController (boots the loop)
class MainScene {
 public:
  MainScene() = delete;

  // Null levels (an unreadable levels.json) still build a scene: the game then stays on its loading
  // screen with the error.
  // Gives the panels it built, for whoever drives them from outside (the headless runner).
  static ::Game::Scripts::Views::Panels::GamePanelsTemplate::Panels Build(
      Engine::Scene& scene,
      const std::shared_ptr<const CpiTemplate::Game::Scripts::Models::LevelsData>& levels);

  // The points the camera keeps in view: each shape's spawn points at the walking height and a unit
  // below, where climbing enemies come into sight, and a head's height above.
  static std::vector<Engine::Vector3> FramedPoints();
};

}  // namespace App
