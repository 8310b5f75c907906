#include "app/scene/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Screen.h"

namespace App {

void CameraRig::Awake() {
  Fit();
}

void CameraRig::OnEnable() {
  Engine::Ref<CameraRig> self(this);
  _screenChanged = Engine::Screen::Changed.Subscribe([self] {
    if (self) self->Fit();
  });
}

void CameraRig::OnDisable() {
  _screenChanged.Disconnect();
}

void CameraRig::PlaceAt(float distance) {
  const Engine::Quaternion rotation = Engine::Quaternion::Euler(_pitch, 0.0f, 0.0f);
  transform().SetPositionAndRotation(
      Engine::Vector3::Zero() - (rotation * Engine::Vector3::Forward()) * distance, rotation);
}

bool CameraRig::AllInView() const {
  const Engine::Camera* camera = GetComponent<Engine::Camera>();
  if (camera == nullptr) return false;
  for (const Engine::Vector3& point : _framed) {
    const Engine::Vector3 v = camera->WorldToViewportPoint(point);
    if (v.z <= camera->NearClipPlane() || v.x < _margin || v.x > 1.0f - _margin || v.y < _margin ||
        v.y > 1.0f - _margin) {
      return false;
    }
  }
  return true;
}

void CameraRig::Fit() {
  if (GetComponent<Engine::Camera>() == nullptr) return;
  // Being farther away only ever shrinks the framed points towards the centre, so the least distance
  // that shows them all is found by bisection.
  float near = 1.0f;
  float far = 400.0f;
  PlaceAt(far);
  if (!AllInView()) return;  // nothing fits (a degenerate margin): stay far away
  for (int i = 0; i < 40; ++i) {
    const float middle = 0.5f * (near + far);
    PlaceAt(middle);
    if (AllInView()) {
      far = middle;
    } else {
      near = middle;
    }
  }
  PlaceAt(far);
}

}  // namespace App
