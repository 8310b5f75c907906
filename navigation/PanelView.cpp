/*
 * Hands a panel its params and activates it, keeping the original object for the panel itself
 * while GetParameters gives outside callers a copy made by the params' own class.
 */
#include "navigation/PanelView.h"

#include <utility>

namespace ZelkoNavigation {

void PanelView::OpenPanel(std::shared_ptr<PanelParams> params) {
  _parameters = params;
  Open(std::move(params));
}

void PanelView::Open(std::shared_ptr<PanelParams> params) {
  ContentBase::Initialize(std::move(params));
  InternalActivateContent();
}

void PanelView::ClosePanel() {
  Close();
  OnClosed();
}

std::shared_ptr<PanelParams> PanelView::GetParameters() const {
  return _parameters ? _parameters->CreateShallowCopy() : nullptr;
}

}  // namespace ZelkoNavigation
