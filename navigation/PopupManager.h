#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "navigation/ContentManagerBase.h"
#include "navigation/ListContainer.h"
#include "navigation/NavigationType.h"
#include "navigation/PanelBlackListDictionary.h"
#include "navigation/PopupParams.h"
#include "navigation/PopupView.h"
#include "navigation/StackQueue.h"
#include "navigation/ViewInfo.h"
#include "utils/ZelLog.h"

namespace ZelkoNavigation {

class PanelManager;

// Shows at most one popup at a time. Requests enter a wait list; one opening routine takes the
// front entry whenever no popup is shown and the rules allow it: the global switch, the
// blacklists of the active panel (overridden by ForceShow), and the active panel's animations.
class PopupManager : public ContentManagerBase {
 public:
  static inline const std::string OpeningRoutineKey = "PopupManager.OpenFromQueue";

  // Global switch: while false nothing opens from the wait list, forced or not.
  bool ShouldOpenPopup = true;
  // Editor data: popups that may not show over a panel; popups that may not be registered twice;
  // popups shown without dimming behind them.
  PanelBlackListDictionary BlackLists;
  ListContainer NoDuplicateList;
  std::vector<std::string> TransparentBackgroundPopups;

  Engine::Event<> IncomingPopupScreen;
  Engine::Event<> AllPopupsClosed;

  ZelkoLog::ZelLog Log{"PopupManager", ZelkoLog::DebugLevels::Info};

  void Register(const std::string& contentType,
                ZelkoNavigation::NavigationType navigationType = ZelkoNavigation::NavigationType::Stack);
  // Adds a request to the wait list. A request that cannot show now is stored as Stack (the
  // caller's params are changed).
  void Register(std::shared_ptr<PopupParams> params);
  // Puts a popup shown before at the front of the wait list; false when it was never shown.
  bool Restore(const std::string& contentType, std::any restoreArgs = {});
  // Shows a popup at once, bypassing the wait list, the blacklists, the switch and any active popup.
  PopupView* Open(const std::string& contentType,
                  ZelkoNavigation::NavigationType navigationType = ZelkoNavigation::NavigationType::Stack);

  void Close() override;
  void Close(const std::string& contentType);
  void CloseNow();
  void CloseNow(const std::string& contentType);
  void CloseButtonClicked();

  // The defined view as a popup; null when undefined or not a popup.
  PopupView* GetPopupView(const std::string& contentType) const;
  void EmptyQueue() { _waitList.Clear(); }
  bool ExistsInQueue(const std::string& contentType) const;
  bool IsQueueStackEmpty() const { return _waitList.Count() == 0; }
  // Whether the front of the wait list may show now; with shouldRegisterForPanelOpen a blacklist
  // block also stops the opening routine until the next panel starts opening.
  bool ShouldOpen(bool shouldRegisterForPanelOpen = false);

  PopupView* ActivePopupView() const;
  std::int32_t CurrentOrder() const { return _parentOrder + 5; }
  const std::vector<std::string>& PopupsWithTransparentBackground() const {
    return TransparentBackgroundPopups;
  }
  // The wait list, front first (for inspection).
  const StackQueue<std::shared_ptr<ViewInfo>>& WaitList() const { return _waitList; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void ContentClosed(bool isSuccess) override;

 private:
  static Engine::Routine OpenFromQueue(Engine::Ref<PopupManager> self, bool skipAnimations);
  void StartOpening(bool skipAnimations);
  // The part of the opening routine after ShouldOpen held.
  void ContinueOpening(bool skipAnimations);
  PopupView* Show(const std::shared_ptr<PopupParams>& params);
  PopupView* ShowOnRestore(const ViewInfo& entry);
  bool IsBlacklisted(const std::string& contentType) const;
  void HoldForNextPanel();
  void OnPanelOpening();
  void OnPanelAnimationsFinished();
  void UnsubscribePanelOpening();
  void UnsubscribePanelAnimations();

  StackQueue<std::shared_ptr<ViewInfo>> _waitList;
  std::int32_t _parentOrder = 0;
  Engine::Ref<PanelManager> _panelOpeningSource;
  Engine::EventToken _panelOpeningToken;
  Engine::Ref<ContentBase> _animatingPanel;
  Engine::EventToken _panelAnimationsToken;
};

}  // namespace ZelkoNavigation
