#pragma once

#include <string_view>

#include "engine/math/Color.h"

namespace App {

// The look and timing values the scene is built with, in one place.
struct SceneStyle {
  // The cover between levels: a deep night blue, in quickly and away a little slower.
  static constexpr Engine::Color CrossfadeColor{0.07f, 0.08f, 0.16f, 1.0f};
  static constexpr float CrossfadeIn = 0.35f;
  static constexpr float CrossfadeOut = 0.5f;

  static constexpr Engine::Color PlatformColor{0.93f, 0.90f, 0.84f, 1.0f};
  static constexpr Engine::Color HintTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Engine::Color HintHandColor{1.0f, 0.97f, 0.92f, 1.0f};
  static constexpr Engine::Color HoldPointColor{1.0f, 1.0f, 1.0f, 0.45f};

  // UI is laid out for a 1080 x 1920 reference screen that fits inside every screen: a taller or a
  // wider one gives the canvas more room along that side, never less than the reference.
  static constexpr float ReferenceWidth = 1080.0f;
  static constexpr float ReferenceHeight = 1920.0f;

  // The league table's area on the game-over panel, and how much larger than drawn the table is.
  static constexpr std::string_view LeagueAreaName = "LeagueArea";
  static constexpr float LeagueTableScale = 1.6f;

  // The upgrade cards' pitch: side by side in portrait, one above the other in landscape.
  static constexpr float CardSpacing = 330.0f;
  static constexpr float LandscapeCardSpacing = 400.0f;

  // Canvases, bottom to top.
  static constexpr int InputCanvasOrder = 0;
  static constexpr int LevelCanvasOrder = 10;
  static constexpr int PanelCanvasOrder = 50;
  static constexpr int PopupCanvasOrder = 60;
  static constexpr int OverlayCanvasOrder = 70;
  static constexpr int CrossfadeCanvasOrder = 100;
  static constexpr int DebugCanvasOrder = 200;
};

}  // namespace App
