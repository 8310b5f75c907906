#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// One in-level hint: an animated hand and a short text, shown until the player does what it says.
// Each kind decides from the touch events when it has been obeyed; the base hides it on the frame
// after that and reports completion.
class TutorialBase : public Engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // Scene data: the hand graphic and the hint text.
  Engine::Ref<Engine::RectTransform> HandImage;
  Engine::Ref<Engine::Text> Text;

  float SpeedMultiplier() const { return _speedMultiplier; }
  // The hint has been obeyed or stopped.
  bool IsClicked() const { return _isClicked; }

  // Shows the hint and animates it; onComplete runs once it has hidden itself again. An empty text
  // keeps the text of the hint's last use.
  virtual void Animate(Action onComplete, const std::string& text, float speedMultiplier);
  // Marks the hint obeyed (or stopped): it hides on the next frame.
  virtual void OnFinish();
  // Whether the player can obey it at all: the hints that listen to touches need the input
  // controller in the scene, or they would show for ever.
  virtual bool CanBeObeyed() const;

 protected:
  // True when the scene holds the input controller whose events the hints listen to.
  static bool InputControllerExists();

 private:
  float _speedMultiplier = 1.0f;
  bool _isClicked = false;
};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
