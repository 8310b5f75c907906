#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "game/ui/ComboTextData.h"

namespace Game::Scripts::Views::Elements {

// The combo counter's label: "x<count>" over the praise line. Shown and hidden by scale, so its
// object stays active and its tweens can run at any time.
class ComboTextElement : public Engine::Behaviour {
 public:
  static constexpr float ToggleSeconds = 0.3f;
  static constexpr float PulseSeconds = 0.2f;
  static constexpr float PulseScale = 1.35f;

  // "<size=60>x{count}</size>\r\n{data.Text}" in data.Color.
  void SetTextData(const CpiTemplate::Game::Scripts::Models::ComboTextData& comboTextData, int comboCount);
  // On: grows back to the recorded scale (OutBounce); off: shrinks to nothing.
  void Toggle(bool toggle);
  // A beat for another hit: up to 1.35 times the recorded scale and back, 0.2 s each way.
  void AnimateContinuousCombo();

  Engine::Text* Label() const { return _text.Get(); }
  void SetLabel(Engine::Text* text) { _text = text; }
  Engine::Vector3 InitialScale() const { return _initialScale; }

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::Text> _text;
  Engine::Vector3 _initialScale = Engine::Vector3::One();
};

}  // namespace Game::Scripts::Views::Elements
