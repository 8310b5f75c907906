#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Image.h"

namespace Game::ZelkoTemplates::UI {

// An on/off switch: a knob that slides between two positions and a fill bar. Every state change,
// Initialize included, raises OnClick and then OnSwitchedOn or OnSwitchedOff.
class SliderButton : public Engine::Behaviour, public Engine::IPointerClickHandler {
 public:
  static constexpr float KnobDuration = 0.5f;
  static constexpr float FillDuration = 0.58f;

  // Scene data.
  Engine::Ref<Engine::Image> activeImage;
  Engine::Ref<Engine::Transform> enabledPosition;
  Engine::Ref<Engine::Transform> disabledPosition;
  Engine::Ref<Engine::Transform> enabledKnob;
  Engine::Ref<Engine::Transform> disabledKnob;
  Engine::Event<> OnClick;
  Engine::Event<> OnSwitchedOn;
  Engine::Event<> OnSwitchedOff;

  bool IsEnabled() const { return _isEnabled; }

  void Initialize(bool isEnabled = true);
  void SwitchState();
  void OnPointerClick(Engine::PointerEventData& eventData) override;
  void SetState(bool isEnabled, bool instant = false);
  void IsOpened(bool status);

 private:
  bool _isEnabled = true;
};

}  // namespace Game::ZelkoTemplates::UI
