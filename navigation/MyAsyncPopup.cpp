/*
 * Supplies a content routine that finishes when the ready flag is set or the popup is gone.
 */
#include "navigation/MyAsyncPopup.h"

#include <utility>

#include "engine/routine/Wait.h"

namespace ZelkoNavigation {

void MyAsyncPopup::Open(std::shared_ptr<ZelkoNavigation::PopupParams> params) {
  Initialize(std::move(params));
  InternalActivateContent();
  IsSuccess = false;
}

Engine::Routine MyAsyncPopup::InitializeContent() {
  return WaitUntilReady(Engine::Ref<MyAsyncPopup>(this)).Named("MyAsyncPopup.InitializeContent");
}

// Static with a handle by value, so the suspended routine never touches a destroyed popup.
Engine::Routine MyAsyncPopup::WaitUntilReady(Engine::Ref<MyAsyncPopup> self) {
  while (self && !self->_isReady) co_yield Engine::Wait::Realtime(0.1f);
}

}  // namespace ZelkoNavigation
