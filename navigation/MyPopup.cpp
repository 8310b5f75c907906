/*
 * Clears the previous outcome on opening, so success must be set anew each time.
 */
#include "navigation/MyPopup.h"

#include <utility>

namespace ZelkoNavigation {

void MyPopup::Open(std::shared_ptr<PopupParams> params) {
  Initialize(std::move(params));
  InternalActivateContent();
  IsSuccess = false;
}

}  // namespace ZelkoNavigation
