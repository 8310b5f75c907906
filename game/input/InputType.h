#pragma once

namespace CpiTemplate::Game::Scripts {

// How the input controller turns a drag into a direction.
enum class InputType : int {
  LocalJoystick = 0,      // position - pressPosition: a joystick centred where the finger went down
  ScreenSpace = 1,        // position - half the screen: a joystick centred on the screen
  ScaledScreenSpace = 2,  // position divided by the screen size, per axis
};

}  // namespace CpiTemplate::Game::Scripts
