#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "navigation/ContentManagerBase.h"
#include "navigation/PanelParams.h"
#include "navigation/PanelView.h"
#include "utils/ZelLog.h"

namespace ZelkoNavigation {

// Keeps at most one panel open. Open refuses while a panel is open; ChangePanel closes the
// current panel at once and opens the next one a physics step later. Panels close synchronously.
class PanelManager : public ContentManagerBase {
 public:
  // The last panel that closed (informational; nothing navigates back to it).
  Engine::Ref<PanelView> PreviousPanelView;

  ZelkoLog::ZelLog Log{"PanelManager", ZelkoLog::DebugLevels::Info};

  // The active view as a panel, or null.
  PanelView* ActivePanelView() const;

  PanelView* Open(const std::string& contentType);
  // Opens when no panel is open; the panel view, or null (refused or undefined).
  virtual PanelView* Open(std::shared_ptr<PanelParams> params);
  void ChangePanel(const std::string& contentType);
  // Does nothing when that content type is already shown (the new params are dropped).
  void ChangePanel(std::shared_ptr<PanelParams> params);
  // The view defined for the content type as a panel (null when it is not a panel).
  // Throws ZelkoUtils::ArgumentException when the content type is not defined.
  PanelView* GetPanelView(const std::string& contentType) const;

  void Close() override;

 protected:
  void ContentClosed(bool isSuccess) override;
};

}  // namespace ZelkoNavigation
