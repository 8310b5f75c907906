/*
 * Derives a rectangle from the parent's size, the anchors, the pivot and the size delta, and holds
 * anchored positions steady when these change. The anchored position is not stored: it is the
 * local position minus a reference point in the parent. The anchor, pivot and size delta setters
 * therefore go through Reshape, which records the anchored positions, applies the change and
 * places the rectangles again. The offset setters and SetSizeWithCurrentAnchors build on those
 * setters.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/Debug.h"

namespace Engine {

namespace {

struct Placement {
  RectTransform* rect;
  Vector2 anchored;
};

// Descendants whose anchor reference hangs on this rectangle, directly or through stretching
// RectTransform parents. A plain Transform in between is a zero rectangle, so the walk stops there.
void CollectPlacements(const Transform& parent, std::vector<Placement>& out) {
  for (Transform* child : parent.Children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect) continue;
    out.push_back({rect, rect->AnchoredPosition()});
    CollectPlacements(*rect, out);
  }
}

// Exact: a tween's smallest step must still take effect.
bool Same(Vector2 a, Vector2 b) {
  return a.x == b.x && a.y == b.y;
}

}  // namespace

// Returns true if the vector was refused, and the caller must then return without changing
// anything.
bool RectTransform::RefuseVector(Vector2 v, const char* what) const {
  if (std::isfinite(v.x) && std::isfinite(v.y)) return false;
  Debug::LogError(std::string("RectTransform of '") + name() + "': refused a non-finite " + what);
  return true;
}

Engine::Rect RectTransform::ParentRect() const {
  auto* parent = dynamic_cast<const RectTransform*>(Parent());
  return parent ? parent->Rect() : Engine::Rect();
}

// The result is relative to the pivot, which lies at local (0, 0), and is computed up the chain of
// RectTransform parents. A parent 200 wide, anchors 0.25 and 0.75 and a size delta of 20 give a
// width of 120; pivot 0.5 puts the left edge at -60.
Engine::Rect RectTransform::Rect() const {
  Vector2 parentSize = ParentRect().Size();
  Vector2 size = Vector2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
  return Engine::Rect(-Vector2::Scale(_pivot, size), size);
}

// The pivot picks a point between the two anchors: anchors 0.25 and 0.75 with pivot 0.5 give 0.5,
// the middle of the parent.
Vector2 RectTransform::AnchorReference() const {
  Engine::Rect parent = ParentRect();
  Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
  return parent.Min() + Vector2::Scale(parent.Size(), anchor);
}

Vector2 RectTransform::AnchoredPosition() const {
  Vector3 local = LocalPosition();
  return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::PlaceAt(Vector2 anchoredPosition) {
  Vector2 xy = AnchorReference() + anchoredPosition;
  Vector3 local = LocalPosition();
  if (local.x == xy.x && local.y == xy.y) return;
  SetLocalPosition(Vector3(xy.x, xy.y, local.z));
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  if (RefuseVector(position, "anchored position")) return;
  PlaceAt(position);
}

template <class F>
void RectTransform::Reshape(F&& change) {
  // Read before change() runs: afterwards the same local positions would be measured from moved
  // references, and the old anchored values would be lost.
  std::vector<Placement> placements{{this, AnchoredPosition()}};
  CollectPlacements(*this, placements);
  change();
  // Rectangles do not depend on positions, so the order of re-placing does not matter.
  for (const Placement& p : placements) p.rect->PlaceAt(p.anchored);
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  if (RefuseVector(anchor, "anchor")) return;
  if (Same(anchor, _anchorMin)) return;
  Reshape([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  if (RefuseVector(anchor, "anchor")) return;
  if (Same(anchor, _anchorMax)) return;
  Reshape([&] { _anchorMax = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot) {
  if (RefuseVector(pivot, "pivot")) return;
  if (Same(pivot, _pivot)) return;
  Reshape([&] { _pivot = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  if (RefuseVector(sizeDelta, "size")) return;
  if (Same(sizeDelta, _sizeDelta)) return;
  Reshape([&] { _sizeDelta = sizeDelta; });
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  if (RefuseVector(offset, "offset")) return;
  // Keep the upper-right corner where it is and move the lower-left one.
  Vector2 offsetMax = OffsetMax();
  // The pivot divides the span between the offsets: with offsets 10 and 50, moving the lower one
  // to 20 gives size 30 and, at pivot 0.5, an anchored position of 35.
  Vector2 size = offsetMax - offset;
  Vector2 anchored = offset + Vector2::Scale(size, _pivot);
  SetSizeDelta(size);
  SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  if (RefuseVector(offset, "offset")) return;
  Vector2 offsetMin = OffsetMin();
  Vector2 size = offset - offsetMin;
  Vector2 anchored = offsetMin + Vector2::Scale(size, _pivot);
  // The size goes first: Reshape restores the old anchored position, and the next call then sets
  // the new one.
  SetSizeDelta(size);
  SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) {
    Debug::LogError("RectTransform of '" + name() + "': refused a non-finite size");
    return;
  }
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 sizeDelta = _sizeDelta;
  // Solves the size formula of Rect() for the delta: 120 wanted in a parent 200 wide with anchors
  // 0.25 and 0.75 gives 120 - 100 = 20. The other axis keeps its delta.
  sizeDelta[i] = size - ParentRect().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(sizeDelta);
}

// The order is fixed: bottom left, top left, top right, bottom right; GetWorldCorners keeps it.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Engine::Rect r = Rect();
  return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f),
          Vector3(r.XMax(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& c : corners) c = TransformPoint(c);
  return corners;
}

}  // namespace Engine
