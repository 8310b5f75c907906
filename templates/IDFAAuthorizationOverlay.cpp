/*
 * Runs one show of the tracking question, from opening to the player's choice. Open counts the
 * show, listens for authorization status changes, wires the buttons, fills in the remote texts and
 * starts the glow. Allow leaves the screen up and requests authorization, so a status change is
 * what closes it; Later closes it at once and then runs the controller's callback. Both report the
 * decision with the flags and count of the current show.
 */
#include "templates/IDFAAuthorizationOverlay.h"

#include <utility>

#include "analytics/ZelAnalyticsController.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RichText.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqIDFAController.h"
#include "tq/attribution/ZelTQAppsFlyerController.h"
#include "utils/JsonObject.h"
#include "utils/JsonValue.h"

namespace Game::ZelkoTemplates::UI {
namespace {

// Booleans go out as these words in the log lines and in both reports, not as JSON booleans.
std::string BoolText(bool value) {
  return value ? "True" : "False";
}

// Puts one value on each line under the title: id 3, group 1, "Allow", true, false and count 2 end
// in "Result: Allow", "AtStart: True", "IsInitial: False", "ShowCount: 2".
std::string ReportLine(const char* title, int abTestId, int abTestGroup, const std::string& decision,
                       bool atStart, bool isInitial, int count) {
  return std::string(title) + "\nAbTestId: " + std::to_string(abTestId) +
         "\nAbTestGroup: " + std::to_string(abTestGroup) + "\nResult: " + decision +
         "\nAtStart: " + BoolText(atStart) + "\nIsInitial: " + BoolText(isInitial) +
         "\nShowCount: " + std::to_string(count);
}

// The header and description come from remote settings: bold and colours only, no links or sizes.
std::string RemoteRichText(const std::string& text) {
  return Engine::RichText::KeepTags(text, {"b", "color", "br"});
}

}  // namespace

// Gives 0 until the first open. Open raises the stored number before the buttons work, so the
// first show is reported as 1.
int IDFAAuthorizationOverlay::TotalShowCount() {
  return Engine::Prefs::GetInt(TotalShowCountKey, 0);
}

void IDFAAuthorizationOverlay::Awake() {
  Create();
}

// Called from Awake and from each Open, whichever comes first; _header marks the work as done. Of
// the glow's colour only red, green and blue are used later, since the pulse and StopGlow set
// their own alpha.
void IDFAAuthorizationOverlay::Create() {
  if (_header) return;
  _header = std::make_unique<ZelkoTQ::RemoteSettings::RemoteString>("idfaAuthorizationHeader", DefaultHeader);
  _description =
      std::make_unique<ZelkoTQ::RemoteSettings::RemoteString>("idfaAuthorizationDesc", DefaultDescription);
  if (GlowImage) _glowColor = GlowImage->Color();
}

// The pulse has no end of its own, so it is stopped here in case the object goes while the overlay
// is open.
void IDFAAuthorizationOverlay::OnDestroy() {
  _glow.Kill(false);
}

void IDFAAuthorizationOverlay::Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params) {
  // Opened with other params, the flags read as not at start and not initial.
  _params = std::dynamic_pointer_cast<IDFAAuthorizationOverlayParams>(params);
  Create();
  Engine::Prefs::SetInt(TotalShowCountKey, TotalShowCount() + 1);
  Engine::Ref<IDFAAuthorizationOverlay> self(this);
  // Any status closes the overlay; the value itself is not looked at. Assigning the connection
  // replaces the one from an earlier open.
  _statusChanged = ZelkoTQ::ZelTqIDFAController::AuthorizationStatusChanged.Subscribe(
      [self](ZelkoTQ::ZelTqIDFAController::Status) {
        if (self) self->Close();
      });
  // The params are moved away here, so the cast that fills _params has to come before this line.
  OverlayView::Open(std::move(params));

  if (LaterButton) {
    // The overlay can be opened many times, so the previous listener is taken off first; otherwise
    // one tap would run the handler once for every open so far.
    LaterButton->onClick.Remove(_laterListener);
    _laterListener = LaterButton->onClick.Add([self] {
      if (self) self->LaterClicked();
    });
  }
  if (AllowButton) {
    AllowButton->onClick.Remove(_allowListener);
    _allowListener = AllowButton->onClick.Add([self] {
      if (self) self->AllowClicked();
    });
  }
  // Either choice turns the buttons off, and a later open must turn them on again.
  SetButtonsInteractable(true);
  if (HeaderText) HeaderText->SetText(RemoteRichText(_header->Value()));
  if (DescriptionText) DescriptionText->SetText(RemoteRichText(_description->Value()));

  // Brings the image back to full alpha first, so the fade starts from 1. With Yoyo it goes to 0
  // in 0.6 seconds and back in another 0.6, a pulse of 1.2 seconds.
  StopGlow();
  if (GlowImage) {
    const Engine::Color clear(_glowColor.r, _glowColor.g, _glowColor.b, 0.0f);
    _glow = Engine::Tweens::Color(*GlowImage, clear, GlowDuration).SetLoops(-1, Engine::LoopType::Yoyo);
  }
}

void IDFAAuthorizationOverlay::Close() {
  // The subscription is dropped first, so a status change that arrives during or after closing
  // does not call Close again.
  _statusChanged = {};
  OverlayView::Close();
  StopGlow();
}

// Does not close the overlay: it waits, with both buttons off so the choice is reported once,
// until the status change subscribed in Open.
void IDFAAuthorizationOverlay::AllowClicked() {
  StopGlow();
  SetButtonsInteractable(false);
  ReportDecision("Allow");
  ZelkoTQ::ZelTqIDFAController::RequestAuthorization(OpenedAtStart(), IsInitial());
}

// The callback comes last, when the overlay has closed and no longer listens for status changes.
void IDFAAuthorizationOverlay::LaterClicked() {
  SetButtonsInteractable(false);
  ReportDecision("Later");
  Close();
  ZelkoTQ::ZelTqIDFAController::ExecuteCallback();
}

void IDFAAuthorizationOverlay::ReportDecision(const std::string& decision) {
  // The flags and the count of the show the choice was made on, whenever the report goes out.
  const bool atStart = OpenedAtStart();
  const bool isInitial = IsInitial();
  const int count = TotalShowCount();
  // The log is copied and the lambda does not capture the overlay, because it may run after the
  // overlay is gone.
  const ZelkoLog::ZelLog log = Log;
  ZelkoTQ::ZelTq::DoAfterInitialized([log, decision, atStart, isInitial, count] {
    const ZelkoTQ::ZelTqConfig* config = ZelkoTQ::ZelTq::Config();
    // Without a config both test numbers are reported as 0.
    const int abTestId = config ? config->AbTestId : 0;
    const int abTestGroup = config ? config->AbTestGroup : 0;
    log.Debug(ReportLine("ATTCustomOverlay event Reported!", abTestId, abTestGroup, decision, atStart,
                         isInitial, count));
    ZelkoUtils::JsonObject parameters;
    parameters.Set("AbTestId", ZelkoUtils::JsonValue(static_cast<int64_t>(abTestId)));
    parameters.Set("AbTestGroup", ZelkoUtils::JsonValue(static_cast<int64_t>(abTestGroup)));
    parameters.Set("Result", ZelkoUtils::JsonValue(decision));
    parameters.Set("AtStart", ZelkoUtils::JsonValue(BoolText(atStart)));
    parameters.Set("IsInitial", ZelkoUtils::JsonValue(BoolText(isInitial)));
    parameters.Set("Count", ZelkoUtils::JsonValue(static_cast<int64_t>(count)));
    ZelkoAnalytics::ZelAnalyticsController::Report("ATTCustomOverlay", std::nullopt, parameters);
    log.Debug(ReportLine("AppsFlyer - ATTCustomOverlay event Reported!", abTestId, abTestGroup, decision,
                         atStart, isInitial, count));
    if (auto* attribution = ZelkoTQAppsFlyer::ZelTQAppsFlyerController::Instance()) {
      // The same six values, but all as text: a count of 3 is the number 3 in the analytics
      // parameters and "3" here.
      attribution->Report("ATTCustomOverlay", ZelkoTQAppsFlyer::ZelTQAppsFlyerController::EventValues{
                                                  {"AbTestId", std::to_string(abTestId)},
                                                  {"AbTestGroup", std::to_string(abTestGroup)},
                                                  {"Result", decision},
                                                  {"AtStart", BoolText(atStart)},
                                                  {"IsInitial", BoolText(isInitial)},
                                                  {"Count", std::to_string(count)}});
    }
  });
}

// Leaves the image at full alpha whatever point the pulse had reached, and an empty tween in
// _glow.
void IDFAAuthorizationOverlay::StopGlow() {
  _glow.Kill(false);
  _glow = Engine::Tween();
  if (GlowImage) GlowImage->SetColor(Engine::Color(_glowColor.r, _glowColor.g, _glowColor.b, 1.0f));
}

void IDFAAuthorizationOverlay::SetButtonsInteractable(bool interactable) {
  if (LaterButton) LaterButton->SetInteractable(interactable);
  if (AllowButton) AllowButton->SetInteractable(interactable);
}

}  // namespace Game::ZelkoTemplates::UI
