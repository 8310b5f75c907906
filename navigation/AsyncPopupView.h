#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "navigation/AsyncPopupParams.h"
#include "navigation/PopupView.h"
#include "navigation/UtcClock.h"
#include "utils/ZelLog.h"

namespace ZelkoNavigation {

class OverlayManager;

// A popup whose content is prepared by a routine before it shows, optionally behind a loading
// overlay and with a time-out. The popup is activated only once the content is ready and the
// loading overlay has closed; a time-out or a close while waiting closes it unseen.
class AsyncPopupView : public PopupView {
 public:
  bool OpenPopup(std::shared_ptr<ZelkoNavigation::PopupParams> params) override;
  void ClosePopup() override;
  void OnOpened() override;
  // Ignored until the popup has reported "opened".
  void CloseButtonClicked() override;

 protected:
  AsyncPopupView() = default;

  // Whether the popup may open; called with the caller's params when they were async params,
  // else with null. False closes the popup at once.
  virtual bool CheckRequiredConditions(const std::shared_ptr<AsyncPopupParams>& params);
  // Prepares the content; the popup shows when it ends. The base waits one frame.
  virtual Engine::Routine InitializeContent();

  // The params in use (plain popup params are wrapped: loading overlay on, no time-out).
  std::shared_ptr<AsyncPopupParams> PopupParams;

  ZelkoLog::ZelLog Log{"AsyncPopupView", ZelkoLog::DebugLevels::Info};

 private:
  static Engine::Routine WaitingTimer(Engine::Ref<AsyncPopupView> self);
  void ContentReady(bool isStopped);
  void LoadingOverlayClosed(const std::string& contentType);
  void UnsubscribeOverlayClosed();

  std::string _contentRoutineKey;
  bool _contentInitialized = false;
  bool _popupOpened = false;
  UtcClock::TimePoint _closeAt = UtcClock::TimePoint::max();
  Engine::Ref<OverlayManager> _overlaySource;
  Engine::EventToken _overlayClosedToken;
};

}  // namespace ZelkoNavigation
