/*
 * Resolves a group setting for an object by walking its ancestors at query time. The three
 * Effective queries share ForEachGroup and differ only in how they fold the values, each starting
 * from the neutral one, so an object without groups gets alpha 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Calls visit(group) for each group that applies to the object, nearest first.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      // Skipped before IgnoreParentGroups is read, so a disabled group cannot end the walk either.
      if (!group->Enabled()) continue;
      visit(*group);
      // The walk stops only after the whole object is done, so sibling groups on it still count.
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  if (!std::isfinite(alpha)) return;
  _alpha = Mathf::Clamp01(alpha);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
  bool value = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { value = value && g.Interactable(); });
  return value;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
  bool value = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { value = value && g.BlocksRaycasts(); });
  return value;
}

}  // namespace Engine
