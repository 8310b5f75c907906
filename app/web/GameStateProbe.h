#pragma once

#include <string>

namespace App {

// A read-only look at the running game for browser tests, as one JSON object:
//   level, playerState ("Idle", "ChargingUp", ...; "None" without a player), money,
//   activePanel / activePopup (content types, "" when none), transition (the cover between levels
//   shows and takes touches), wavesStarted, texts (the UI texts now
//   showing), player {x, y, reach}, enemies [{id, x, y, groundX, groundZ, distance, targetable}]
// with screen positions in CSS pixels from the canvas's top left. It only reads the scene: nothing it
// does can change the game.
class GameStateProbe {
 public:
  // The canvas on the page and its drawing buffer, to turn the engine's pixels into page positions.
  struct Mapping {
    double cssWidth = 1.0, cssHeight = 1.0;
    int pixelWidth = 1, pixelHeight = 1;
  };

  GameStateProbe() = delete;

  static std::string State(const Mapping& mapping);
};

}  // namespace App
