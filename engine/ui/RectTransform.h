#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
//
//   size             = parentSize * (anchorMax - anchorMin) + sizeDelta
//   pivot (local xy) = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   Rect()           = (-pivot * size, size), in this transform's local space
//
// A parent that is not a RectTransform (or none) counts as a zero rectangle at its origin, so a root
// element's anchored position is its local position. The local position stays the one truth:
// AnchoredPosition() is derived from it, and moving the element through the Transform API moves the
// anchored position with it. When a rectangle changes shape (size, anchors, pivot) the anchored
// positions of its descendants are kept, as their anchors say. Create one with
// scene.CreateGameObjectWith<RectTransform>(name, parent). Non-finite values are refused with an error.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;

  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 anchor);
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 pivot);
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 sizeDelta);

  // The pivot's offset from the anchor reference point.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // The lower-left and upper-right corners' offsets from their anchors.
  Vector2 OffsetMin() const { return AnchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }
  void SetOffsetMin(Vector2 offset);
  Vector2 OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
  }
  void SetOffsetMax(Vector2 offset);

  // The rectangle in local space (pivot at the origin).
  Engine::Rect Rect() const;
  // Makes the size along the axis `size`, whatever the anchors stretch over.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Corners in local / world space: bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent's rectangle, or a zero one when the parent is not a RectTransform.
  Engine::Rect ParentRect() const;

 private:
  Vector2 AnchorReference() const;
  void PlaceAt(Vector2 anchoredPosition);
  template <class F>
  void Reshape(F&& change);
  bool RefuseVector(Vector2 v, const char* what) const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace Engine
