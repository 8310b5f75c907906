/*
 * Converts points between world, viewport and screen space and builds the matrices that match.
 * Viewport space is the hub: the screen conversions only apply the pixel rect and leave the
 * perspective to the two world/viewport methods. Everything is computed afresh from the transform,
 * the field of view and the rect on each call, so a change to any of them shows at once. The
 * setters keep the lens values finite and ordered, which the divisions and the projection rely on.
 */
#include "engine/camera/Camera.h"

#include <cmath>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {

// Keeps a point in the camera's own plane from dividing by zero.
constexpr float MinDepth = 1e-6f;

// Keeps the sign, so a point just behind the camera still comes out mirrored; exactly 0 counts as
// in front.
float SafeDepth(float z) {
  if (std::fabs(z) >= MinDepth) return z;
  return z < 0.0f ? -MinDepth : MinDepth;
}

}  // namespace

// Searches the scene on every call, so a caller that needs the camera often should hold on to the
// result within the frame.
Camera* Camera::Main() {
  Context* context = Context::Current();
  if (context == nullptr) return nullptr;
  const std::string tag(MainCameraTag);
  for (Camera* camera : context->scene().FindObjectsOfType<Camera>()) {
    if (camera->Enabled() && camera->CompareTag(tag)) return camera;
  }
  return nullptr;
}

// Finiteness is tested first because clamping wouldn't reliably stop a NaN; the old value stays
// when the new one is refused.
void Camera::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) {
    Debug::LogError("Camera: field of view must be finite");
    return;
  }
  _fieldOfView = Mathf::Clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
  if (!std::isfinite(distance)) {
    Debug::LogError("Camera: near clip plane must be finite");
    return;
  }
  _near = Mathf::Max(distance, 0.001f);
  // Near wins over far: setting near to 5 with far at 3 moves far to 5.01. SetFarClipPlane works
  // the other way and limits far by the current near.
  if (_far <= _near) _far = _near + 0.01f;
}

void Camera::SetFarClipPlane(float distance) {
  if (!std::isfinite(distance)) {
    Debug::LogError("Camera: far clip plane must be finite");
    return;
  }
  _far = Mathf::Max(distance, _near + 0.01f);
}

void Camera::SetPixelRect(Rect rect) {
  // Written as `!(x > 0)` so that a NaN size is refused too, since every ordered comparison with
  // NaN is false.
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || !std::isfinite(rect.x) || !std::isfinite(rect.y) ||
      !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
    Debug::LogError("Camera: pixel rect must have a finite, positive size");
    return;
  }
  _pixelRect = rect;
  _customPixelRect = true;
}

Rect Camera::PixelRect() const {
  if (_customPixelRect) return _pixelRect;
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Camera::Aspect() const {
  Rect rect = PixelRect();
  return rect.width / rect.height;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform().Position(), transform().Rotation(), Vector3::One());
}

// The inverse of rotate-then-translate is translate back, then rotate back; the right-hand factor
// is applied first.
Matrix4x4 Camera::WorldToCameraMatrix() const {
  return Matrix4x4::Rotate(Quaternion::Inverse(transform().Rotation())) *
         Matrix4x4::Translate(-transform().Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  return Matrix4x4::Perspective(_fieldOfView, Aspect(), _near, _far);
}

// With a 90 degree field of view and aspect 1, a point at local (1, 0, 2) gives ndcX 0.5 and so
// viewport (0.75, 0.5, 2). The returned z is the real depth, not the one adjusted for the
// division.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 local = Quaternion::Inverse(transform().Rotation()) * (world - transform().Position());
  float tanHalf = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
  float depth = SafeDepth(local.z);
  float ndcX = local.x / (depth * tanHalf * Aspect());
  float ndcY = local.y / (depth * tanHalf);
  return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, local.z};
}

// Undoes WorldToViewportPoint using z as the depth, so with z = 0 every x and y lands on the
// camera's position.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float tanHalf = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
  float z = viewport.z;
  Vector3 local{(viewport.x * 2.0f - 1.0f) * z * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * z * tanHalf,
                z};
  return transform().Rotation() * local + transform().Position();
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect rect = PixelRect();
  return {(screen.x - rect.x) / rect.width, (screen.y - rect.y) / rect.height, screen.z};
}

// The rect's offset counts: for x 100 and width 200, viewport x 0.5 is screen x 200.
Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Rect rect = PixelRect();
  return {rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The near distance is at least 0.001, so the point never coincides with the camera in local space
// and gives the ray a direction.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, _near});
  return Ray(onNear, onNear - transform().Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace Engine
