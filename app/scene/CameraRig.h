#pragma once

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/math/Vector3.h"

namespace App {

// Keeps the arena in view on any screen shape: the camera on this object looks down at the world
// origin from behind (-z) at a fixed pitch, with no heading, so that screen right is world +x and
// screen up is world +z (the player's aim reads drags so). Its distance is the least one that shows
// every point of Framed() inside the viewport with the margin, for the current aspect; recomputed when
// the screen changes.
class CameraRig : public Engine::Behaviour {
 public:
  // Degrees below the horizon.
  float Pitch() const { return _pitch; }
  void SetPitch(float degrees) { _pitch = degrees; }
  // Viewport fraction kept free on every side.
  float Margin() const { return _margin; }
  void SetMargin(float margin) { _margin = margin; }
  // World points that must stay in view (the platform's corners, the enemies' spawn points).
  const std::vector<Engine::Vector3>& Framed() const { return _framed; }
  void SetFramed(std::vector<Engine::Vector3> points) { _framed = std::move(points); }

  // Places the camera for the current screen now.
  void Fit();
  // Whether every framed point is in view, within the margin, for the camera as it stands.
  bool AllInView() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaceAt(float distance);

  float _pitch = 58.0f;
  float _margin = 0.04f;
  std::vector<Engine::Vector3> _framed;
  Engine::Connection _screenChanged;
};

}  // namespace App
