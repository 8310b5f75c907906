#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "navigation/ContentManagerBase.h"
#include "navigation/OverlayParams.h"
#include "navigation/OverlayView.h"
#include "utils/ZelLog.h"

namespace ZelkoNavigation {

// The top layer: one overlay through the guarded Open(contentType); no wait list. The unguarded
// Open(OverlayParams) makes its overlay the active one whatever is shown.
class OverlayManager : public ContentManagerBase {
 public:
  // The last overlay that closed.
  Engine::Ref<OverlayView> PreviousOverlayView;

  ZelkoLog::ZelLog Log{"ContentManagerBase", ZelkoLog::DebugLevels::Info};

  // The active view as an overlay, or null.
  OverlayView* ActiveOverlayView() const;

  // Refused (null, with an error) while an overlay is active; else opens with default params.
  OverlayView* Open(const std::string& contentType);
  // Opens without looking at an active overlay; the view or null.
  virtual OverlayView* Open(std::shared_ptr<OverlayParams> params);
  // The defined view as an overlay; null when undefined or not an overlay.
  OverlayView* GetOverlayView(const std::string& contentType) const;

  void Close() override;
  void CloseButtonClicked();

 protected:
  void ContentClosed(bool isSuccess) override;
};

}  // namespace ZelkoNavigation
