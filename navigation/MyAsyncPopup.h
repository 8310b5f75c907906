#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "navigation/AsyncPopupView.h"

namespace ZelkoNavigation {

// Sample: an async popup whose content is ready once SetReady(true) is called (polled every
// 0.1 s of real time).
class MyAsyncPopup : public AsyncPopupView {
 public:
  using AsyncPopupView::Open;
  void Open(std::shared_ptr<ZelkoNavigation::PopupParams> params) override;

  bool IsReady() const { return _isReady; }
  void SetReady(bool ready) { _isReady = ready; }

 protected:
  Engine::Routine InitializeContent() override;

 private:
  static Engine::Routine WaitUntilReady(Engine::Ref<MyAsyncPopup> self);

  bool _isReady = false;
};

}  // namespace ZelkoNavigation
