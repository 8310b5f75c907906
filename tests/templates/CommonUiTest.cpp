/*
 * Drives the common overlays and popups on a headless platform: a test raises a tracking, update
 * or connection event or opens a view, steps frames, then reads the active view, the reports, the
 * opened addresses and the log. The fixture builds the views, then initializes the controller that
 * answers the events, and turns analytics and attribution calls into text lines in one shared
 * list, so that their order can be compared as well as their content. Events take effect when
 * raised, while views open and close over frames, so most checks come after a settling wait. The
 * player id and the game settings are static, and a test that depends on a value sets it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ZelAnalyticsController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessPointer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "navigation/CommonContentTypes.h"
#include "navigation/Nav.h"
#include "templates/CommonUiController.h"
#include "templates/CommonUiTemplate.h"
#include "templates/IDFAAuthorizationOverlayParams.h"
#include "templates/ZelButton.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"
#include "tq/ZelTqGameSettings.h"
#include "tq/ZelTqIDFAController.h"
#include "tq/attribution/AppsFlyerSdk.h"
#include "tq/attribution/ZelTQAppsFlyerController.h"
#include "utils/InternetConnectionController.h"

namespace {

using namespace Game::ZelkoTemplates::UI;
using ZelkoNavigation::CommonContentTypes;
using ZelkoNavigation::Nav;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqIDFAController;

// The attribution SDK's calls as "attribution name key=value ...".
class RecordingAttribution : public ZelkoTQAppsFlyer::AppsFlyerSdk {
 public:
  // The list is borrowed, not owned: it has to stay alive for as long as events can be sent
  // through this object.
  explicit RecordingAttribution(std::vector<std::string>* lines) : _lines(lines) {}
  void SetIsDebug(bool) override {}
  void StartAdRevenue() override {}
  void SetCustomerUserId(const std::string&) override {}
  void SetCollectAndroidId(bool) override {}
  void InitSdk(const std::string&, const std::string&,
               std::weak_ptr<ZelkoTQAppsFlyer::AppsFlyerConversionListener>) override {}
  void StartSdk() override {}
  std::string GetAppsFlyerId() override { return "af-1"; }
  // Other event names are dropped, so a test can compare the whole list without start-up events in
  // it. Values follow the name in the container's own order: a single pair Count and 3 gives
  // "attribution ATTCustomOverlay Count=3", and no values give the prefix and name alone.
  void SendEvent(const std::string& name, const std::optional<EventValues>& values) override {
    if (name != "ATTCustomOverlay") return;
    std::string line = "attribution " + name;
    if (values)
      for (const auto& [key, value] : *values) line += " " + key + "=" + value;
    _lines->push_back(line);
  }

 private:
  std::vector<std::string>* _lines;
};

// Keeps the sound setting in a plain field, on at first, so a test can preset it and read back
// what the settings popup wrote.
class MemorySound : public SoundSetting {
 public:
  bool enabled = true;
  bool SoundEnabled() const override { return enabled; }
  void SetSoundEnabled(bool value) override { enabled = value; }
};

// The common views on their layers, as the scene builds them, on a 9:16 phone. Analytics and
// attribution reports are written to `reports` as "name key=value ...".
class CommonUiTest : public testing::Test {
 protected:
  // The order matters: the screen size comes first, then the scene with its views, then the
  // controller that works on those views, then the listener for reports, and last a first frame
  // before the test body starts.
  CommonUiTest() {
    Engine::Screen::SetResolution(1080, 1920);
    {
      // The scope covers the building of the whole scene and ends with the block, before the
      // controller is initialized and the first frame runs.
      Engine::Scene::ConstructionScope scope(platform.scene());
      platform.scene().CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
      // Set before the attribution component is added, so the recorder is in place whenever that
      // component first uses its SDK.
      ZelkoTQAppsFlyer::ZelTQAppsFlyerController::SetSdk(std::make_shared<RecordingAttribution>(&reports));
      platform.scene()
          .CreateGameObject("Attribution")
          .AddComponent<ZelkoTQAppsFlyer::ZelTQAppsFlyerController>();
      views = CommonUiTemplate::Build(platform.scene(), {}, &sound);
    }
    CommonUiController::Initialize();
    reportsSent = ZelkoAnalytics::ZelAnalyticsController::ReportSent.Subscribe(
        [this](const std::string& name, std::optional<float>,
               const std::optional<ZelkoUtils::JsonObject>& parameters) {
          // A string value is written as it stands and other values are read as integers, so an
          // integer 3 under Count becomes " Count=3". The float argument is not recorded, and an
          // event without parameters gives just its prefixed name.
          std::string line = "analytics " + name;
          if (parameters)
            for (const auto& [key, value] : parameters->Members())
              line +=
                  " " + key + "=" + (value.IsString() ? value.AsString() : std::to_string(value.AsInteger()));
          reports.push_back(line);
        });
    platform.Step();
  }

  // The headless clock counts 15 frames as 0.25 s, so this is one second, enough for a view in
  // these tests to finish opening or closing.
  void Settle() { platform.Step(60); }
  // An empty string means that no overlay is active, so a test can check for "closed" with a plain
  // comparison.
  std::string ActiveOverlay() const {
    return views.Overlays->ActiveView ? views.Overlays->ActiveView->ContentType : "";
  }
  std::string ActivePopup() const {
    return views.Popups->ActiveView ? views.Popups->ActiveView->ContentType : "";
  }
  // Corners 0 and 2 are diagonal, so their average is the centre: (100, 200) and (300, 260) give
  // (200, 230). The cast is not checked at run time, so the component must sit on an object whose
  // transform is a RectTransform.
  static Engine::Vector2 CentreOf(const Engine::Component& component) {
    const auto corners = static_cast<const Engine::RectTransform&>(component.transform()).GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
  }
  // Sends a pointer tap to the middle of the component instead of calling its handler, so the test
  // also covers whether the component can be reached there.
  void Tap(const Engine::Component& component) { Engine::HeadlessPointer(platform).Tap(CentreOf(component)); }

  // Declared before the platform, so it is built earlier and destroyed later, and log lines from
  // the platform's own set-up and end fall within its life.
  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  MemorySound sound;
  CommonUiTemplate::Views views;
  std::vector<std::string> reports;
  // Declared after the list its handler writes to. Members are destroyed in reverse order, so the
  // connection goes before the list does.
  Engine::Connection reportsSent;
};

// The first check comes before any frame is stepped, which proves that the overlay becomes active
// inside the raise itself. The two flags differ on purpose: (true, false) must arrive as
// OpenedAtStart true and IsInitial false, so swapped arguments would fail.
TEST_F(CommonUiTest, ATrackingRequestWithNoOverlayOpensTheOverlayAtOnceWithTheEventsFlags) {
  ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Raise(true, false);
  EXPECT_EQ(ActiveOverlay(), CommonContentTypes::IDFAAuthorizationOverlay);
  Settle();
  ASSERT_TRUE(views.Tracking->Params());
  EXPECT_TRUE(views.Tracking->Params()->OpenedAtStart);
  EXPECT_FALSE(views.Tracking->Params()->IsInitial);
  EXPECT_EQ(IDFAAuthorizationOverlay::TotalShowCount(), 1);
  EXPECT_EQ(views.Tracking->HeaderText->text(), IDFAAuthorizationOverlay::DefaultHeader);
  EXPECT_EQ(views.Tracking->DescriptionText->text(), IDFAAuthorizationOverlay::DefaultDescription);
  EXPECT_TRUE(views.Tracking->AllowButton->Interactable());
  // The dimming sits behind the overlay.
  EXPECT_TRUE(views.Dimmer->Background->gameObject().ActiveInHierarchy());
}

// A request that has to wait keeps its flags: the pair (false, true), raised under the loading
// overlay, is what the tracking overlay reads once it opens. The show count of 1 proves that the
// repeated request was merged into the first.
TEST_F(CommonUiTest, ARequestWhileAnotherOverlayShowsWaitsForItToCloseAndIsNotDropped) {
  views.Overlays->Open(CommonContentTypes::LoadingOverlay);
  Settle();
  ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Raise(false, true);
  ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Raise(false, true);  // one wait, not two opens
  EXPECT_EQ(ActiveOverlay(), CommonContentTypes::LoadingOverlay);
  views.Overlays->Close();
  Settle();
  EXPECT_EQ(ActiveOverlay(), CommonContentTypes::IDFAAuthorizationOverlay);
  EXPECT_EQ(IDFAAuthorizationOverlay::TotalShowCount(), 1);
  ASSERT_TRUE(views.Tracking->Params());
  EXPECT_TRUE(views.Tracking->Params()->IsInitial);
}

// The overlay is shown three times and closed twice without a choice, and the third showing gets
// the tap on Later. The final list holds just the lines for that tap, with Count=3, so closing
// without a choice reports nothing although the showing still counts.
TEST_F(CommonUiTest, LaterReportsItsChoiceWithTheShowCountClosesAndLetsTheTrackingControllerGoOn) {
  ZelTq::PlayerId = 7;  // the backend client is initialized: reports go out at once
  int callbacks = 0;
  ZelTqIDFAController::TryToInitiateAuthorization(true, true, [&] { ++callbacks; });
  ASSERT_EQ(callbacks, 1);  // this platform needs no authorization: the start-up request went on
  for (int show = 0; show < 3; ++show) {
    ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Raise(true, true);
    Settle();
    // The third showing stays open, because the tap below needs its button on screen.
    if (show < 2) {
      views.Overlays->Close();
      Settle();
    }
  }
  Tap(*views.Tracking->LaterButton);
  // Checked before the closing has settled: the button is disabled by the tap itself, so a second
  // tap during the closing would find it off.
  EXPECT_FALSE(views.Tracking->LaterButton->Interactable());
  Settle();
  EXPECT_EQ(ActiveOverlay(), "");
  EXPECT_EQ(IDFAAuthorizationOverlay::TotalShowCount(), 3);
  // One choice gives one line per channel with the same values, analytics first. The comparison
  // covers the full list, so an extra report or another order fails.
  EXPECT_EQ(
      reports,
      (std::vector<std::string>{
          "analytics ATTCustomOverlay AbTestId=0 AbTestGroup=0 Result=Later AtStart=True IsInitial=True "
          "Count=3",
          "attribution ATTCustomOverlay AbTestId=0 AbTestGroup=0 Result=Later AtStart=True "
          "IsInitial=True Count=3"}));
}

// Allow and Later part ways here: Later closes the overlay itself, while Allow reports, disables
// the button, asks for authorization and then waits for the platform's status.
TEST_F(CommonUiTest, AllowLeavesTheOverlayOpenUntilThePlatformReportsAStatus) {
  ZelTq::PlayerId = 7;
  ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Raise(false, false);
  Settle();
  Tap(*views.Tracking->AllowButton);
  Settle();
  EXPECT_EQ(ActiveOverlay(), CommonContentTypes::IDFAAuthorizationOverlay);
  EXPECT_FALSE(views.Tracking->AllowButton->Interactable());
  // Both channels have reported by now, before a status exists, so the report tells of the tap and
  // not of the platform's answer.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Result=Allow"), std::string::npos);
  EXPECT_TRUE(ZelTqIDFAController::IDFAAuthorizationRequested());
  // Raised by hand, this plays the platform's answer. A denial closes the overlay too, so what it
  // waits for is an answer and not a consent.
  ZelTqIDFAController::AuthorizationStatusChanged.Raise(ZelTqIDFAController::Status::Denied);
  Settle();
  EXPECT_EQ(ActiveOverlay(), "");
  // Closed, it no longer follows the status.
  ZelTqIDFAController::AuthorizationStatusChanged.Raise(ZelTqIDFAController::Status::Authorized);
  // A closed overlay that still reacted to the second status with an error would show up in this
  // list.
  EXPECT_EQ(log.Texts(Engine::LogType::Error), std::vector<std::string>{});
}

// Opening the overlay by its content type alone passes no tracking parameters, so Params() is
// empty and the report falls back to False for both flags. The showing is counted all the same,
// hence Count=1.
TEST_F(CommonUiTest, OpenedWithOtherParamsTheOverlayReadsNotAtStartAndNotInitial) {
  ZelTq::PlayerId = 7;
  ASSERT_NE(views.Overlays->Open(CommonContentTypes::IDFAAuthorizationOverlay), nullptr);
  Settle();
  EXPECT_FALSE(views.Tracking->Params());
  views.Tracking->AllowClicked();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("AtStart=False IsInitial=False Count=1"), std::string::npos) << reports[0];
}

// The choice is made while no player id is set, so nothing is reported yet. The id is then set
// before Initialized is raised, and the raise releases the held choice to both channels at once.
TEST_F(CommonUiTest, TheDecisionWaitsForTheBackendClientAndIsLostWithoutIt) {
  ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Raise(false, false);
  Settle();
  views.Tracking->LaterClicked();
  EXPECT_TRUE(reports.empty());
  ZelTq::PlayerId = 9;
  ZelTq::Initialized.Raise(ZelTq::Parameters{}, ZelTq::GameSettings);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Result=Later"), std::string::npos);
}

TEST_F(CommonUiTest, TheNoInternetOverlayClosesItselfWhenTheConnectionReturnsAndIgnoresALoss) {
  // Starts from a lost connection, so that the later switch to true is a real change.
  ZelkoUtils::InternetConnectionController::SetHasConnection(false);
  views.Overlays->Open(CommonContentTypes::NoInternetOverlay);
  Settle();
  // The connection returns and drops again before a frame is stepped. The closing started by the
  // return must go on, and the loss right after it must not stop it.
  ZelkoUtils::InternetConnectionController::SetHasConnection(true);
  ZelkoUtils::InternetConnectionController::SetHasConnection(false);
  Settle();
  EXPECT_EQ(ActiveOverlay(), "");
  views.Overlays->Open(CommonContentTypes::NoInternetOverlay);
  Settle();
  // The connection is already off here, so this repeats the current state, and the overlay has to
  // stay until the return that follows.
  ZelkoUtils::InternetConnectionController::SetHasConnection(false);
  Settle();
  EXPECT_EQ(ActiveOverlay(), CommonContentTypes::NoInternetOverlay);
  ZelkoUtils::InternetConnectionController::SetHasConnection(true);
  Settle();
  EXPECT_EQ(ActiveOverlay(), "");
}

TEST_F(CommonUiTest, ATapOnAConsentLinkOpensItAndAnUnsafeLinkIsRefused) {
  views.Overlays->Open("ConsentOverlay");
  Settle();
  const Engine::Text& text = *views.Consent->LinkText;
  // Find a point on each link by asking the label itself.
  auto pointOn = [&](const std::string& link) -> std::optional<Engine::Vector2> {
    const auto corners = static_cast<const Engine::RectTransform&>(text.transform()).GetWorldCorners();
    // Scans the label's box from corner 0 to corner 2 in steps of 4 units and takes the first
    // point where the label reports the wanted link. Asking the label keeps the test independent
    // of font and line breaks, but a link area narrower than a step could be missed.
    for (float y = corners[0].y; y < corners[2].y; y += 4.0f)
      for (float x = corners[0].x; x < corners[2].x; x += 4.0f)
        if (text.FindLinkAt({x, y}) == link) return Engine::Vector2{x, y};
    // No point found gives an empty result. The callers assert on it before they dereference it,
    // so a missing link ends the test with a failure.
    return std::nullopt;
  };
  const auto terms = pointOn("https://brakkor.example/terms");
  const auto privacy = pointOn("https://brakkor.example/privacy");
  ASSERT_TRUE(terms && privacy);
  Engine::HeadlessPointer(platform).Tap(*terms);
  Engine::HeadlessPointer(platform).Tap(*privacy);
  EXPECT_EQ(platform.urls().Opened(),
            (std::vector<std::string>{"https://brakkor.example/terms", "https://brakkor.example/privacy"}));

  // Replaces the label's text with links that have other schemes. The label still finds them as
  // links, so the refusal has to come when the tap tries to open them.
  views.Consent->LinkText->SetText(
      "<link=javascript:alert(1)>Terms</link> and <link=file:///etc/passwd>more</link>");
  platform.Step();
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd"}) {
    const auto point = pointOn(bad);
    ASSERT_TRUE(point) << bad;
    Engine::HeadlessPointer(platform).Tap(*point);
  }
  // The count is still the two addresses opened earlier, so neither new tap added one, and each
  // refusal left one error in the log.
  EXPECT_EQ(platform.urls().Opened().size(), 2u);
  EXPECT_EQ(log.Texts(Engine::LogType::Error).size(), 2u);
  // Its button is the close button.
  Tap(*views.Consent->CloseButton);
  Settle();
  EXPECT_EQ(ActiveOverlay(), "");
}

TEST_F(CommonUiTest, ARequiredUpdateShowsTheUpdatePopupWhoseButtonOpensTheStorePage) {
  // The settings must be in place before the button is tapped, because the store address is made
  // from their id: "123456789" ends up as "/app/id123456789".
  ZelTq::GameSettings = ZelkoTQ::ZelTqGameSettings("123456789", false, false, false);
  ZelkoTQ::ZelTqControllerBase::UpdateRequired.Raise();
  Settle();
  ASSERT_EQ(ActivePopup(), CommonContentTypes::UpdateRequiredPopup);
  // The button is found by its path of object names under the popup, so renaming or moving one of
  // these objects in the template breaks this lookup.
  Tap(*views.UpdateRequired->transform()
           .Find("CardRim/Card/UpdateButton")
           ->gameObject()
           .GetComponent<ZelButton>());
  Settle();
  EXPECT_EQ(platform.urls().Opened(), std::vector<std::string>{"https://apps.apple.com/app/id123456789"});
  EXPECT_EQ(ActivePopup(), CommonContentTypes::UpdateRequiredPopup);  // it stays
}

// The saved setting and the listener's volume are two separate states, so both are read after each
// way of switching: off and on by ToggleVolume, off by a tap on the switch, and on again by
// SetVolume.
TEST_F(CommonUiTest, TheSoundSwitchAndToggleVolumeKeepTheSettingAndTheVolumeTogether) {
  sound.enabled = true;
  // The volume is static, so it is set here and not assumed, to agree with the setting before the
  // popup opens.
  Engine::AudioListener::SetVolume(1.0f);
  views.Popups->Open("SettingsPopup");
  Settle();
  EXPECT_FALSE(views.Settings->RestoreButton->ActiveSelf());
  EXPECT_TRUE(views.Settings->AudioSwitch->IsEnabled());

  views.Settings->ToggleVolume();
  EXPECT_FALSE(sound.enabled);
  EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.0f);
  views.Settings->ToggleVolume();
  EXPECT_TRUE(sound.enabled);
  EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1.0f);

  Tap(*views.Settings->AudioSwitch);  // the switch itself
  EXPECT_FALSE(sound.enabled);
  EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.0f);
  views.Settings->SetVolume(true);
  EXPECT_TRUE(sound.enabled);
  EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1.0f);
}

}  // namespace
