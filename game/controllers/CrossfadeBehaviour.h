#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace CpiTemplate::Game::Scripts::Behaviours {

// The full-screen cover between levels: fades in to the image's designed colour and away again, on
// real time so a paused game still changes levels. One per scene; a second one destroys itself.
class CrossfadeBehaviour : public Engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static CrossfadeBehaviour* Instance() { return _instance.Get(); }
  static void SetInstance(CrossfadeBehaviour* instance) { _instance = instance; }

  // Scene data: seconds of the fade to cover, and of the fade away from full cover.
  float CrossfadeIn = 0.0f;
  float CrossfadeOut = 0.0f;

  // The image on this object; the first access records its colour as the cover colour.
  Engine::Image* Image();

  // Fades to cover; the callback (may be empty) runs once the screen is fully covered. A fade still
  // running is completed first (its callback runs).
  void BeginTransition(Callback transitionActiveCallback);
  // Fades away, for CrossfadeOut times the current opacity; the callback (may be empty) runs once
  // the cover is transparent and hidden.
  void EndTransition(Callback transitionCompleteCallback);

 protected:
  void Awake() override;

 private:
  void CompleteRunningFade();

  static inline Engine::Ref<CrossfadeBehaviour> _instance;

  Engine::Ref<Engine::Image> _image;
  Engine::Color _openColor;
  Engine::Color _closeColor;
  bool _triggered = false;
};

}  // namespace CpiTemplate::Game::Scripts::Behaviours
