#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "navigation/OverlayView.h"
#include "templates/IDFAAuthorizationOverlayParams.h"
#include "tq/RemoteSettings/RemoteString.h"
#include "utils/ZelLog.h"

namespace Game::ZelkoTemplates::UI {

// The screen shown before the platform's own tracking-permission prompt: a header and a description
// from remote settings, "later" and "allow" buttons and a pulsing glow. Every open adds one to the
// stored show count; the player's choice is reported to analytics and attribution once the backend
// client is initialized.
class IDFAAuthorizationOverlay : public ZelkoNavigation::OverlayView {
 public:
  using OverlayView::Open;

  static inline const std::string TotalShowCountKey = "attOverlayTotalShowCountKey";
  static inline const std::string DefaultHeader =
      "<b><color=#02CE55>Allow now</color></b>, so you will not be distracted by random ads later!";
  static inline const std::string DefaultDescription = "97% of users want to see tailored ads.";
  static constexpr float GlowDuration = 0.6f;

  // Editor data.
  Engine::Ref<Engine::Text> HeaderText;
  Engine::Ref<Engine::Text> DescriptionText;
  Engine::Ref<Engine::Button> LaterButton;
  Engine::Ref<Engine::Button> AllowButton;
  Engine::Ref<Engine::Image> GlowImage;

  ZelkoLog::ZelLog Log{"IDFAAuthorizationOverlay", ZelkoLog::DebugLevels::Debug};

  static int TotalShowCount();

  void Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params) override;
  void Close() override;
  void AllowClicked();
  void LaterClicked();

  // The params of the current open; null when it was opened with other params.
  const std::shared_ptr<IDFAAuthorizationOverlayParams>& Params() const { return _params; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The remote strings and the glow's colour, once.
  void Create();
  void ReportDecision(const std::string& decision);
  void StopGlow();
  void SetButtonsInteractable(bool interactable);
  bool OpenedAtStart() const { return _params && _params->OpenedAtStart; }
  bool IsInitial() const { return _params && _params->IsInitial; }

  std::unique_ptr<ZelkoTQ::RemoteSettings::RemoteString> _header;
  std::unique_ptr<ZelkoTQ::RemoteSettings::RemoteString> _description;
  std::shared_ptr<IDFAAuthorizationOverlayParams> _params;
  Engine::Tween _glow;
  Engine::Color _glowColor = Engine::Color::White();
  Engine::Connection _statusChanged;
  Engine::EventToken _laterListener;
  Engine::EventToken _allowListener;
};

}  // namespace Game::ZelkoTemplates::UI
