#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace Engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// A clickable control: raises onClick when a press is released over it while it is interactable.
// It keeps the pointer's hover and press state for the visuals (State()); a subclass may override
// the handlers to give its own feedback, and call Press() to click. The hit area is the graphics of
// its object and children: a button needs a raycast target to be hit.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
 public:
  Event<> onClick;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  // Interactable, active and enabled, and allowed by every canvas group above.
  bool IsInteractable() const;
  // The graphic a renderer tints by State() (optional).
  Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

  bool IsPointerInside() const { return _pointerInside; }
  bool IsPointerDown() const { return _pointerDown; }
  // Disabled when not interactable; Pressed while held with the pointer over it; Highlighted while
  // the pointer is over it; else Normal.
  SelectionState State() const;

  // Raises onClick when interactable (what a click does).
  void Press();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  bool _interactable = true;
  bool _pointerInside = false;
  bool _pointerDown = false;
  Ref<Graphic> _targetGraphic;
};

}  // namespace Engine
