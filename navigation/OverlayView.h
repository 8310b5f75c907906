#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "navigation/CloseButtonSwitch.h"
#include "navigation/ContentBase.h"
#include "navigation/OverlayParams.h"

namespace ZelkoNavigation {

// Base of every overlay: scales in from 0.3 (0.3 s, OutBack) and out to 0.3 (0.2 s, InBack), or
// opens and closes at once with animation off. Starting an open or a close drops the animation
// still running.
class OverlayView : public ContentBase {
 public:
  using ContentBase::Open;

  // Editor data: the close button (may be null) and the objects that belong to it.
  Engine::Ref<Engine::Button> CloseButton;
  std::vector<Engine::Ref<Engine::GameObject>> CloseButtonObjects;

  // Stores the params, opens (initialize, activate) and plays the opening animation.
  void OpenOverlay(std::shared_ptr<ZelkoNavigation::OverlayParams> params);
  void CloseOverlay() { Close(); }
  // Base: initializes and activates the overlay.
  virtual void Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params);
  // Hides the close button, then deactivates and reports closed (after the animation, if on).
  void Close() override;
  // Asks the overlay manager to close, when the close button is set and shown.
  virtual void CloseButtonClicked();
  virtual void SetCloseButtonVisibility(bool willBeOpened);

 protected:
  OverlayView() = default;

  // The params of the current open.
  std::shared_ptr<ZelkoNavigation::OverlayParams> OverlayParams;

 private:
  bool AnimationEnabled() const { return !OverlayParams || OverlayParams->AnimationEnabled; }
  void KillAnimation();

  Engine::Tween _animation;
  CloseButtonSwitch _closeButton;
};

}  // namespace ZelkoNavigation
