#pragma once

#include <any>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "navigation/CloseButtonSwitch.h"
#include "navigation/ContentBase.h"
#include "navigation/PopupParams.h"

namespace ZelkoNavigation {

// Base of every popup: scales in (0.3 s, OutBack) and out to 0.3 (0.2 s, InBack); its close
// button is shown only while the popup is fully open. Starting an open or a close drops the
// animation still running, so a stale completion never reports for a view that moved on.
class PopupView : public ContentBase {
 public:
  using ContentBase::Open;

  // Editor data: the close button (may be null) and the objects that belong to it.
  Engine::Ref<Engine::Button> CloseButton;
  std::vector<Engine::Ref<Engine::GameObject>> CloseButtonObjects;

  // Opens (initialize, activate), hides the close button and plays the opening animation.
  virtual bool OpenPopup(std::shared_ptr<PopupParams> params);
  // Shows again with the params of the last show, handing the view the restore arguments.
  virtual bool RestorePopup(const std::any& info);
  virtual void Open(std::shared_ptr<PopupParams> params);
  // Hides the close button and plays the closing animation, which then deactivates and reports.
  void Close() override;
  virtual void ClosePopup();
  // Hides the close button, deactivates and reports closed at once.
  virtual void ClosePopupNow();
  // Asks the popup manager to close, when the close button is set and shown.
  virtual void CloseButtonClicked();
  void CleanCloseCallback() { CloseCallback = nullptr; }

 protected:
  PopupView() = default;

  // Base: activates the content only; the params stay those of the last show.
  virtual void Restore(const std::any& info);
  // Grows the view to full size from its scale; a view never shown before starts from the closed
  // scale (0.3), as every later showing does, so its first frame never shows it at full size at once.
  virtual void OpeningAnimation();
  virtual void ClosingAnimation();
  void SetCloseButtonVisibility(bool willBeOpened);
  // Drops the running open or close animation without completing it.
  void KillAnimation();

 private:
  Engine::Tween _animation;
  CloseButtonSwitch _closeButton;
  bool _everShown = false;
};

}  // namespace ZelkoNavigation
