#pragma once

#include <memory>

#include "navigation/ContentBase.h"
#include "navigation/PanelParams.h"
#include "utils/ZelLog.h"

namespace ZelkoNavigation {

// Base of every full-screen panel. Opening does not report "opened": a panel that wants its
// manager to raise Opened calls OnOpened itself.
class PanelView : public ContentBase {
 public:
  using ContentBase::Open;

  // Stores the params, then Open(params).
  void OpenPanel(std::shared_ptr<PanelParams> params);
  // Initializes and activates the panel.
  virtual void Open(std::shared_ptr<PanelParams> params);
  // Close(), then OnClosed().
  void ClosePanel();
  // A shallow copy of the params the panel was opened with (null before the first open).
  std::shared_ptr<PanelParams> GetParameters() const;

  ZelkoLog::ZelLog Log{"PanelView", ZelkoLog::DebugLevels::Info};

 protected:
  PanelView() = default;

  const std::shared_ptr<PanelParams>& Parameters() const { return _parameters; }

 private:
  std::shared_ptr<PanelParams> _parameters;
};

}  // namespace ZelkoNavigation
