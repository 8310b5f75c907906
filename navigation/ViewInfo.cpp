/*
 * Builds the wait-list entries; a restore entry looks its params up when it is created, not when
 * the popup is shown.
 */
#include "navigation/ViewInfo.h"

#include <utility>

#include "navigation/Nav.h"
#include "navigation/PopupManager.h"
#include "navigation/PopupView.h"

namespace ZelkoNavigation {

std::shared_ptr<ViewInfo> ViewInfo::CreateOpenInfo(std::shared_ptr<PopupParams> params) {
  std::shared_ptr<ViewInfo> info(new ViewInfo());
  info->Params = std::move(params);
  return info;
}

std::shared_ptr<ViewInfo> ViewInfo::CreateRestoreInfo(const std::string& contentType, std::any restoreArgs) {
  std::shared_ptr<ViewInfo> info(new ViewInfo());
  PopupManager* popups = Nav::Popup();
  PopupView* view = popups ? popups->GetPopupView(contentType) : nullptr;
  // A missing manager, a missing view and params of another class all give null Params, though
  // Restore is still set.
  info->Params = view ? std::dynamic_pointer_cast<PopupParams>(view->Params()) : nullptr;
  info->RestoreArgs = std::move(restoreArgs);
  info->Restore = true;
  return info;
}

}  // namespace ZelkoNavigation
