#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A perspective camera at its object's position and rotation, looking down its forward (+Z) axis.
// Coordinate systems: world (left-handed, Y up, Z forward); viewport, (0, 0) bottom-left to (1, 1)
// top-right of the camera's pixel rect; screen, pixels with y up from the bottom of the screen. In
// every conversion the z of a viewport or screen point is the distance in front of the camera along
// its forward axis, in world units. The camera's scale is ignored. The screen is Engine::Screen.
class Camera : public Behaviour {
 public:
  static constexpr std::string_view MainCameraTag = "MainCamera";

  enum class ClearFlags { Skybox, SolidColor };

  // The first enabled camera on an active object tagged "MainCamera" in the current scene, in
  // creation order; null when there is none.
  static Camera* Main();

  // Vertical field of view, degrees, kept within [1, 179].
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);
  // Clip distances; near is kept above 0.001 and far above near.
  float NearClipPlane() const { return _near; }
  void SetNearClipPlane(float distance);
  float FarClipPlane() const { return _far; }
  void SetFarClipPlane(float distance);

  ClearFlags GetClearFlags() const { return _clearFlags; }
  void SetClearFlags(ClearFlags flags) { _clearFlags = flags; }
  // What the frame is cleared to when the clear flags say SolidColor (and behind an absent sky).
  Color BackgroundColor() const { return _background; }
  void SetBackgroundColor(Color color) { _background = color; }

  // The rectangle of the screen the camera draws into, in pixels from the bottom-left: the whole
  // Screen (following its resolution) unless a rect was set. An empty or non-finite rect is
  // refused with an error.
  Rect PixelRect() const;
  void SetPixelRect(Rect rect);
  int PixelWidth() const { return static_cast<int>(PixelRect().width); }
  int PixelHeight() const { return static_cast<int>(PixelRect().height); }
  // Width over height of the pixel rect.
  float Aspect() const;

  // For the renderer. View: world to camera space (the inverse of the unscaled camera pose).
  // Projection: camera space to GL clip space (see Matrix4x4::Perspective).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 CameraToWorldMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  // Projection * view.
  Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  // A point exactly in the camera's plane (z = 0) maps as if it were a hair in front of it, so the
  // result stays finite; points behind the camera come out mirrored with a negative z.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point (z of the point is ignored), away from the camera.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

 private:
  float _fieldOfView = 60.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  ClearFlags _clearFlags = ClearFlags::Skybox;
  Color _background{0.19f, 0.30f, 0.47f, 1.0f};
  Rect _pixelRect;
  bool _customPixelRect = false;
};

}  // namespace Engine
