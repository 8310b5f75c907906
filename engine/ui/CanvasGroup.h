#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

class GameObject;

// Alpha, interactability and raycast blocking for a whole subtree. Effective values multiply (alpha)
// or combine with AND (the flags) over every enabled group from an object up to the root, stopping
// after a group that ignores parent groups. A disabled group counts as absent.
class CanvasGroup : public Behaviour {
 public:
  float Alpha() const { return _alpha; }
  // Clamped to [0, 1]; a non-finite alpha is refused.
  void SetAlpha(float alpha);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  // False lets pointers pass through every graphic of the subtree.
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

  static float EffectiveAlpha(const GameObject& object);
  static bool EffectiveInteractable(const GameObject& object);
  static bool EffectiveBlocksRaycasts(const GameObject& object);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace Engine
