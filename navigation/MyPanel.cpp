/*
 * Each open ends with IsSuccess false; a successful close needs it set later.
 */
#include "navigation/MyPanel.h"

#include <utility>

namespace ZelkoNavigation {

void MyPanel::Open(std::shared_ptr<PanelParams> params) {
  Initialize(std::move(params));
  InternalActivateContent();
  IsSuccess = false;
}

}  // namespace ZelkoNavigation
