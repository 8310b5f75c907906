/*
 * Covers the screen by fading one image's opacity up and uncovers it by fading back down, calling
 * back at the end of each fade. BeginTransition and EndTransition both finish a running fade
 * first, so its callback runs before the new fade starts. The colours they fade between are
 * recorded once, when the image is first accessed. The object is active only around a transition.
 */
#include "game/controllers/CrossfadeBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"

namespace CpiTemplate::Game::Scripts::Behaviours {

void CrossfadeBehaviour::Awake() {
  // The overlay starts hidden unless a fade began before it woke.
  if (!_triggered) gameObject().SetActive(false);
  if (_instance && _instance.Get() != this) {
    Engine::Destroy(gameObject());
  } else {
    _instance = this;
  }
}

Engine::Image* CrossfadeBehaviour::Image() {
  if (!_image) {
    // Looked up on first use and not in Awake, because a transition can begin before this object
    // wakes. The cover colour must be read before a fade changes it; the clear colour differs only
    // in alpha, so the tint stays constant during a fade.
    _image = GetComponent<Engine::Image>();
    if (Engine::Image* image = _image.Get()) {
      _openColor = image->Color();
      _closeColor = Engine::Color(_openColor.r, _openColor.g, _openColor.b, 0.0f);
    }
  }
  return _image.Get();
}

void CrossfadeBehaviour::CompleteRunningFade() {
  Engine::Image* image = Image();
  // The `true` completes the fade instead of just stopping it: the image jumps to its final colour
  // and the waiting callback is not lost.
  if (image && Engine::Tweens::IsTweening(*image)) Engine::Tweens::Kill(*image, true);
}

void CrossfadeBehaviour::BeginTransition(Callback transitionActiveCallback) {
  Engine::Debug::Log("Begin TRANSITION");
  CompleteRunningFade();
  Engine::Image* image = Image();
  if (image == nullptr) {
    // Without its image there is nothing to fade: the level change still goes on.
    Engine::Debug::LogError("The crossfade has no image; changing without a fade.");
    _triggered = true;
    if (transitionActiveCallback) transitionActiveCallback();
    return;
  }
  // Made transparent before the object is shown, so the full cover does not flash up for a moment.
  image->SetColor(_closeColor);
  // Set before activation: if that is what first wakes the object, Awake would otherwise hide it
  // again.
  _triggered = true;
  gameObject().SetActive(true);
  Engine::Tweens::Color(*image, _openColor, CrossfadeIn)
      .SetEase(Engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([callback = std::move(transitionActiveCallback)] {
        if (callback) callback();
      });
}

void CrossfadeBehaviour::EndTransition(Callback transitionCompleteCallback) {
  Engine::Debug::Log("End TRANSITION");
  // Has to come before the opacity is read below: an unfinished fade-in jumps to the cover colour,
  // and the fade-out then starts from there.
  CompleteRunningFade();
  Engine::Image* image = Image();
  if (image == nullptr) {
    if (transitionCompleteCallback) transitionCompleteCallback();
    return;
  }
  Engine::Ref<CrossfadeBehaviour> self(this);
  // With CrossfadeOut at 0.5, a cover of alpha 1 takes 0.5 seconds and one of alpha 0.8 takes 0.4,
  // so the opacity drops at the same rate.
  Engine::Tweens::Color(*image, _closeColor, CrossfadeOut * image->Color().a)
      .SetEase(Engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([self, callback = std::move(transitionCompleteCallback)] {
        // Hidden before the callback, so a callback that begins a new transition does not have its
        // cover switched off. The callback still runs if this behaviour is gone by then.
        if (self) self->gameObject().SetActive(false);
        if (callback) callback();
      });
}

}  // namespace CpiTemplate::Game::Scripts::Behaviours
