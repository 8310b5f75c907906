#pragma once

#include <any>
#include <memory>
#include <string>

#include "navigation/PopupParams.h"

namespace ZelkoNavigation {

// One entry of the popup wait list: a popup to show, or one to show again (restore).
class ViewInfo {
 public:
  std::shared_ptr<PopupParams> Params;
  bool Restore = false;
  // Handed to the view on restore; empty when none.
  std::any RestoreArgs;

  static std::shared_ptr<ViewInfo> CreateOpenInfo(std::shared_ptr<PopupParams> params);
  // Takes the params the popup was last shown with (null when it never was).
  static std::shared_ptr<ViewInfo> CreateRestoreInfo(const std::string& contentType, std::any restoreArgs);

 private:
  ViewInfo() = default;
};

}  // namespace ZelkoNavigation
