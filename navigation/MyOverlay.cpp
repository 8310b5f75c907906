/*
 * Opening clears IsSuccess, so ContentBase::OnClosed reports false unless it is set afterwards.
 */
#include "navigation/MyOverlay.h"

#include <utility>

namespace ZelkoNavigation {

void MyOverlay::Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params) {
  Initialize(std::move(params));
  InternalActivateContent();
  IsSuccess = false;
}

}  // namespace ZelkoNavigation
