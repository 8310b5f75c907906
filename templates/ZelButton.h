#pragma once

#include "engine/ui/Button.h"

namespace Game::ZelkoTemplates::UI {

// The toolkit's button with press feedback: it shrinks to 0.9 while held and clicks only when the
// press is released over it. The toolkit's own highlight and pressed visuals are not applied.
class ZelButton : public Engine::Button {
 public:
  static constexpr float PressedScale = 0.9f;
  static constexpr float ScaleDuration = 0.2f;

  bool IsTargeted() const { return _isTargeted; }
  bool IsPressed() const { return _isPressed; }

  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;
  void OnPointerEnter(Engine::PointerEventData& eventData) override;
  void OnPointerExit(Engine::PointerEventData& eventData) override;
  // The toolkit's click does nothing here: the click comes from OnPointerUp.
  void OnPointerClick(Engine::PointerEventData& eventData) override;

 private:
  void EndInteraction();
  void ScaleTo(float scale);

  bool _isTargeted = false;
  bool _isPressed = false;
};

}  // namespace Game::ZelkoTemplates::UI
