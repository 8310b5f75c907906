/*
 * Switches registered UI elements between two recorded placements when the screen turns. Add
 * captures an element's current placement as its portrait one; Apply compares the screen with the
 * orientation last applied and, on a change, updates the scaler, places the elements and then
 * calls the handlers. OnEnable ties Apply to screen changes and OnDisable cuts that tie.
 * _landscape only reflects the screen once _applied is set.
 */
#include "game/ui/OrientationLayout.h"

#include "engine/ui/Screen.h"

namespace CpiTemplate::Game::Scripts::Utility {

bool OrientationLayout::IsLandscape() {
  // The comparison is strict, so a square screen counts as portrait.
  return Engine::Screen::Width() > Engine::Screen::Height();
}

void OrientationLayout::SetScaler(Engine::CanvasScaler* scaler, Engine::Vector2 portraitReference,
                                  Engine::Vector2 landscapeReference) {
  _scaler = scaler;
  _portraitReference = portraitReference;
  _landscapeReference = landscapeReference;
  if (_applied) {
    // Apply returns early while the orientation is unchanged, so the flag is cleared to get the
    // new references to the scaler. The change handlers run again as well.
    _applied = false;
    Apply();
  }
}

void OrientationLayout::Add(Engine::RectTransform* element, const Placement& landscape) {
  if (element == nullptr) return;
  // The portrait placement must be read before Place below overwrites it, or an element added in
  // landscape would record its landscape place as portrait.
  Entry entry{element, PlacementOf(*element), landscape};
  if (_applied && _landscape) Place(*element, landscape);
  _entries.push_back(std::move(entry));
}

OrientationLayout::Placement OrientationLayout::PlacementOf(const Engine::RectTransform& rect) {
  Placement p;
  p.anchorMin = rect.AnchorMin();
  p.anchorMax = rect.AnchorMax();
  p.pivot = rect.Pivot();
  p.position = rect.AnchoredPosition();
  p.size = rect.SizeDelta();
  p.scale = rect.LocalScale();
  return p;
}

void OrientationLayout::Place(Engine::RectTransform& rect, const Placement& placement) {
  rect.SetAnchorMin(placement.anchorMin);
  rect.SetAnchorMax(placement.anchorMax);
  rect.SetPivot(placement.pivot);
  if (placement.size) rect.SetSizeDelta(*placement.size);
  rect.SetAnchoredPosition(placement.position);
  if (placement.scale) rect.SetLocalScale(*placement.scale);
}

void OrientationLayout::Apply() {
  const bool landscape = IsLandscape();
  if (_applied && landscape == _landscape) return;
  const bool first = !_applied;
  _applied = true;
  _landscape = landscape;
  if (Engine::CanvasScaler* scaler = _scaler.Get())
    scaler->SetReferenceResolution(landscape ? _landscapeReference : _portraitReference);
  // Portrait is how the elements were built: the first layout in portrait leaves them as they are.
  if (!(first && !landscape)) {
    for (Entry& entry : _entries) {
      Engine::RectTransform* rect = entry.element.Get();
      if (!rect) continue;
      Placement portrait = entry.portrait;
      // Landscape did not touch a size or scale it leaves unset, so the way back must not write it
      // either; a scale that a tween is changing stays alone.
      if (!entry.landscape.size) portrait.size.reset();
      if (!entry.landscape.scale) portrait.scale.reset();
      Place(*rect, landscape ? entry.landscape : portrait);
    }
  }
  for (const auto& handler : _changed) handler(landscape);
}

void OrientationLayout::OnEnable() {
  Engine::Ref<OrientationLayout> self(this);
  _screenChanged = Engine::Screen::Changed.Subscribe([self] {
    if (self) self->Apply();
  });
  Apply();
}

void OrientationLayout::OnDisable() {
  _screenChanged.Disconnect();
}

}  // namespace CpiTemplate::Game::Scripts::Utility
