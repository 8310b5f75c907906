/*
 * Backs the debug page with values and commands. Options() packs the member functions into
 * DebugOption records of closures that the page calls later, so a shown value is read afresh from
 * the player data, the backend client or the build buffers. Edits travel back through the setters,
 * some of which bound or refuse a value. Both A/B commands go through SendAbTest, whose success
 * path joins ClearStorage in WipeStoreAndQuit and ends the run.
 */
#include "debug/DebugOptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <utility>

#include "analytics/ZelAnalyticsController.h"
#include "debug/JenkinsBuffer.h"
#include "debug/ProjectSettingsBuffer.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"
#include "engine/storage/Prefs.h"
#include "game/panels/GameContentTypes.h"
#include "game/panels/GameOverPanel.h"
#include "game/profile/PlayerData.h"
#include "leaderboard/LeaderboardTableElement.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqConfig.h"
#include "tq/ZelTqReporting.h"
#include "utils/JsonObject.h"
#include "utils/JsonValue.h"

namespace ZelkoDebug {
namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using ZelkoTQ::ZelTq;

// Kept only for its constructor's effect, which hands the reset to StaticFacades.
const Engine::StaticFacades::Registrar registrar("DebugOptions", [] { DebugOptions::ResetStaticState(); });

// The game-over panel's league table, when the scene has one.
const CpiTemplate::ZelkoFakeLeaderboard::UI::LeaderboardTableElement* LeagueTable() {
  // Any link of the chain may be absent: the manager, the panel's definition, or a panel or
  // element of the expected type. Callers must take null as "no table".
  ZelkoNavigation::PanelManager* panels = ZelkoNavigation::Nav::Panel();
  if (panels == nullptr) return nullptr;
  const auto& definitions = panels->Definitions();
  const std::string& type = CpiTemplate::Game::Scripts::GameContentTypes::GameOverPanel;
  if (!definitions.ContainsKey(type)) return nullptr;
  const auto* panel =
      dynamic_cast<const Game::Scripts::Views::Panels::GameOverPanel*>(definitions[type].Get());
  if (panel == nullptr) return nullptr;
  return dynamic_cast<const CpiTemplate::ZelkoFakeLeaderboard::UI::LeaderboardTableElement*>(
      panel->Leaderboard().Element());
}

// Wipes the store, keeping the id the backend knows this device by, writes it and quits. The store
// then takes no more writes this run, so the game's own quit-time saves cannot bring the old data back.
void WipeStoreAndQuit() {
  // Read before DeleteAll, which would remove the id with the rest.
  const std::string deviceId = Engine::Prefs::GetString(ZelkoTQ::ZelTqConfig::StoredDeviceIdKey, "");
  Engine::Prefs::DeleteAll();
  if (!deviceId.empty()) Engine::Prefs::SetString(ZelkoTQ::ZelTqConfig::StoredDeviceIdKey, deviceId);
  if (!Engine::Prefs::SaveAndSeal()) {
    Engine::Debug::LogError("DebugOptions: the cleared store could not be written; the game keeps running");
    return;
  }
  Engine::Debug::Log("DebugOptions: the store is cleared; quitting");
  Engine::Application::Quit();
}

}  // namespace

// Built on first use and alive until the program ends, so the `this` held by the closures of
// Options() stays valid for as long as a page keeps them.
DebugOptions& DebugOptions::Current() {
  static DebugOptions current;
  return current;
}

void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
  PropertyChanged.Raise(*this, propertyName);
}

std::string DebugOptions::ItemName() const {
  return JenkinsBuffer::ItemName;
}

std::string DebugOptions::BuildNumber() const {
  return JenkinsBuffer::BuildNumber;
}

std::string DebugOptions::BuildParameters() const {
  // Edits a copy, so the build constant stays as it is. "a=1,b=2" becomes two lines, and the page
  // sizes the row by counting the line breaks.
  std::string text = JenkinsBuffer::BuildParameters;
  for (char& c : text)
    if (c == ',') c = '\n';
  return text;
}

std::string DebugOptions::BundleIdentifier() const {
  return Engine::Application::Identifier();
}

std::string DebugOptions::BundleVersion() const {
  return ProjectSettingsBuffer::BundleVersion;
}

std::string DebugOptions::BundleVersionCode() const {
  return ProjectSettingsBuffer::BundleVersionCode;
}

void DebugOptions::ClearStorage() {
  WipeStoreAndQuit();
}

std::string DebugOptions::PlayerId() const {
  // An id of 0 stands for a player the backend has not identified yet.
  return ZelTq::PlayerId == 0 ? NotInitialized : std::to_string(ZelTq::PlayerId);
}

std::string DebugOptions::ConnectedServer() const {
  return "TQ : " + ZelTq::ZelTqTrackerUrl();
}

int DebugOptions::Level() const {
  return PlayerData::PlayerLevel();
}

void DebugOptions::SetLevel(int value) {
  PlayerData::SetPlayerLevel(value);
}

float DebugOptions::CoinAmount() const {
  // Money is a prefix times a power of ten: prefix 1.5 with power 6 gives 1500000. The product is
  // taken in double because the power can go past what a float holds.
  const PlayerData::ScientificFloat money = PlayerData::Money();
  const double value =
      static_cast<double>(money.Prefix()) * std::pow(10.0, static_cast<double>(money.Power()));
  // A huge power overflows even the double; the sign then picks the end of the float range.
  if (!std::isfinite(value)) return value < 0 ? -FLT_MAX : FLT_MAX;
  // A finite double such as 1e40 is still above FLT_MAX, about 3.4e38, and converting it unclamped
  // would be undefined.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

void DebugOptions::SetCoinAmount(float value) {
  // Refuses instead of clamping, so the old amount stays. The finite test is needed because NaN is
  // not less than 0 and would pass the second one. Stepping down from 0 ends here with -1.
  if (!std::isfinite(value) || value < 0.0f) {
    Engine::Debug::LogError("DebugOptions: the coin amount must be a number of 0 or more");
    return;
  }
  PlayerData::SetMoney(PlayerData::ScientificFloat(value));
}

int DebugOptions::AbTestId() const {
  const ZelkoTQ::ZelTqConfig* config = ZelTq::Config();
  return config ? config->AbTestId : 0;
}

void DebugOptions::SetAbTestId(int value) {
  // Changes the config alone; nothing is sent until UpdateAbTest reads both fields back. With no
  // config the edit is dropped, and the getter goes on returning 0.
  if (ZelkoTQ::ZelTqConfig* config = ZelTq::Config()) config->AbTestId = value;
}

int DebugOptions::AbTestGroup() const {
  const ZelkoTQ::ZelTqConfig* config = ZelTq::Config();
  return config ? config->AbTestGroup : 0;
}

void DebugOptions::SetAbTestGroup(int value) {
  if (ZelkoTQ::ZelTqConfig* config = ZelTq::Config()) config->AbTestGroup = value;
}

void DebugOptions::UpdateAbTest() {
  SendAbTest(AbTestId(), AbTestGroup());
}

void DebugOptions::ClearAbTest() {
  // Sends zeros without touching the config's own fields.
  SendAbTest(0, 0);
}

void DebugOptions::SendAbTest(int abTestId, int abTestGroup) {
  // Captures nothing, so it can be called long after this function has returned. On failure it
  // leaves the store alone and the game runs on.
  auto done = [](bool success) {
    if (success) WipeStoreAndQuit();
  };
  // The hook is tried first, so it works even when the backend client is not set up.
  if (UpdateAbTestAttributes) {
    UpdateAbTestAttributes(abTestId, abTestGroup, done);
    return;
  }
  ZelkoTQ::ZelTqReporting* reporting = ZelTq::Reporting();
  if (reporting == nullptr) {
    Engine::Debug::LogError(
        "DebugOptions: the backend client is not set up; the A/B test assignment was not sent");
    return;
  }
  reporting->UpdateAbTestAttributes(abTestId, abTestGroup, done);
}

void DebugOptions::SendStringAndIntParameter() {
  ZelkoUtils::JsonObject parameters;
  parameters.Set("TestKey1", ZelkoUtils::JsonValue(std::string("TestValue1")));
  parameters.Set("TestKey2", ZelkoUtils::JsonValue(static_cast<int64_t>(33)));
  ZelkoAnalytics::ZelAnalyticsController::Report("Test Event 1", std::nullopt, parameters);
}

void DebugOptions::SendOnlyStringParameter() {
  ZelkoUtils::JsonObject parameters;
  parameters.Set("TestKey1", ZelkoUtils::JsonValue(std::string("TestValue1")));
  parameters.Set("TestKey2", ZelkoUtils::JsonValue(std::string("TestValue2")));
  ZelkoAnalytics::ZelAnalyticsController::Report("Test Event 2", std::nullopt, parameters);
}

std::string DebugOptions::IsEngineAnalyticsEnabled() const {
  return Engine::Analytics::Enabled() ? "True" : "False";
}

std::string DebugOptions::LeagueData() const {
  const auto* table = LeagueTable();
  if (table == nullptr) return {};
  std::string text;
  // Each league adds five line breaks, one before each of its four lines and one after the last.
  // Two leagues make ten, which the page counts as eleven lines.
  for (const auto& league : table->LeagueData()) {
    text += "\nLeague Name: " + league.LeagueName;
    text += "\nTotal Competitors: " + std::to_string(league.PlayerCount);
    text += "\nMin Progress: " + std::to_string(league.MINProgressAmount);
    text += "\nMax Progress: " + std::to_string(league.MAXProgressAmount) + "\n";
  }
  return text;
}

int DebugOptions::League() const {
  return PlayerData::LeaderboardLeagueIndex();
}

void DebugOptions::SetLeague(int value) {
  // The table indexes its leagues with this: keep it to the leagues it has.
  if (const auto* table = LeagueTable(); table != nullptr && table->HasLeagues()) {
    // Signed, so that it compares properly with a negative value. With three leagues `last` is 2:
    // 5 is stored as 2 and -1 as 0.
    const int last = static_cast<int>(table->LeagueData().size()) - 1;
    if (value < 0 || value > last) {
      Engine::Debug::LogWarning("DebugOptions: league " + std::to_string(value) + " does not exist; set to " +
                                std::to_string(value < 0 ? 0 : last));
      value = value < 0 ? 0 : last;
    }
  }
  // Without a table there is nothing to check against, and the value is stored as given.
  PlayerData::SetLeaderboardLeagueIndex(value);
}

int DebugOptions::PositionInTheLeague() const {
  return PlayerData::LeaderboardPosition();
}

void DebugOptions::SetPositionInTheLeague(int value) {
  PlayerData::SetLeaderboardPosition(value);
}

std::vector<DebugOption> DebugOptions::Options() {
  using Kind = DebugOption::Kind;
  auto text = [this](std::string name, std::string category, std::string display,
                     std::string (DebugOptions::*get)() const) {
    DebugOption option;
    option.Name = std::move(name);
    option.Type = Kind::Text;
    option.Category = std::move(category);
    option.DisplayName = std::move(display);
    // The member pointer is captured by value because the helper and its parameters are gone when
    // the page calls this.
    option.Text = [this, get] { return (this->*get)(); };
    return option;
  };
  auto number = [](std::string name, Kind kind, std::string category, std::string display,
                   std::optional<int> sort, std::function<double()> get, std::function<void(double)> set) {
    DebugOption option;
    option.Name = std::move(name);
    option.Type = kind;
    option.Category = std::move(category);
    option.DisplayName = std::move(display);
    option.Sort = sort;
    option.Get = std::move(get);
    option.Set = std::move(set);
    return option;
  };
  auto action = [this](std::string name, std::string category, std::string display, std::optional<int> sort,
                       void (DebugOptions::*run)()) {
    DebugOption option;
    option.Name = std::move(name);
    option.Type = Kind::Action;
    option.Category = std::move(category);
    option.DisplayName = std::move(display);
    option.Sort = sort;
    option.Run = [this, run] { (this->*run)(); };
    return option;
  };
  // Turns the page's double into an int. The clamp comes before the cast because casting a double
  // outside the int range is undefined: 2.6 gives 3, -2.5 gives -3 and 1e12 gives 2147483647. NaN
  // and the infinities give 0, since NaN would pass through the clamp.
  auto whole = [](double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::round(value), -2147483648.0, 2147483647.0));
  };
  const std::string jenkins = "Jenkins Informations", player = "Player Settings Informations";
  // The order here is visible: the page shows categories in the order they first appear and keeps
  // this order among options without a sort value. An empty display name makes Label() fall back
  // to the name.
  return {
      text("ItemName", jenkins, "", &DebugOptions::ItemName),
      text("BuildNumber", jenkins, "", &DebugOptions::BuildNumber),
      text("BuildParameters", jenkins, "", &DebugOptions::BuildParameters),
      text("BundleIdentifier", player, "", &DebugOptions::BundleIdentifier),
      text("BundleVersion", player, "", &DebugOptions::BundleVersion),
      text("BundleVersionCode", player, "", &DebugOptions::BundleVersionCode),
      action("ClearStorage", "Device Options", "ClearStorage", std::nullopt, &DebugOptions::ClearStorage),
      text("PlayerId", "GamePlay", "PlayerId", &DebugOptions::PlayerId),
      text("ConnectedServer", "GamePlay", "ConnectedServer", &DebugOptions::ConnectedServer),
      number(
          "Level", Kind::Int, "GamePlay", "Level", std::nullopt, [this] { return Level(); },
          [this, whole](double v) { SetLevel(whole(v)); }),
      number(
          "CoinAmount", Kind::Float, "Player", "Coin Amount", std::nullopt, [this] { return CoinAmount(); },
          [this](double v) {
            // Brings the number into float range before narrowing, so a typed 1e300 becomes
            // FLT_MAX. Negative numbers stay negative and are left for SetCoinAmount to refuse.
            SetCoinAmount(static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))));
          }),
      number(
          "AbTestId", Kind::Int, "AbTest", "ABTestId", 4, [this] { return AbTestId(); },
          [this, whole](double v) { SetAbTestId(whole(v)); }),
      number(
          "AbTestGroup", Kind::Int, "AbTest", "ABTestGroup", 5, [this] { return AbTestGroup(); },
          [this, whole](double v) { SetAbTestGroup(whole(v)); }),
      action("UpdateAbTest", "AbTest", "Update AbTest", 6, &DebugOptions::UpdateAbTest),
      action("ClearAbTest", "AbTest", "Clear AbTest", 7, &DebugOptions::ClearAbTest),
      action("SendStringAndIntParameter", "AnalyticsTest", "SendStringAndIntParameter", std::nullopt,
             &DebugOptions::SendStringAndIntParameter),
      action("SendOnlyStringParameter", "AnalyticsTest", "SendOnlyStringParameter", std::nullopt,
             &DebugOptions::SendOnlyStringParameter),
      text("IsEngineAnalyticsEnabled", "AnalyticsTest", "IsEngineAnalyticsEnabled",
           &DebugOptions::IsEngineAnalyticsEnabled),
      text("LeagueData", "Leaderboard", "LeagueData", &DebugOptions::LeagueData),
      number(
          "League", Kind::Int, "Leaderboard", "League", std::nullopt, [this] { return League(); },
          [this, whole](double v) { SetLeague(whole(v)); }),
      number(
          "PositionInTheLeague", Kind::Int, "Leaderboard", "PositionInTheLeague", std::nullopt,
          [this] { return PositionInTheLeague(); },
          [this, whole](double v) { SetPositionInTheLeague(whole(v)); }),
  };
}

void DebugOptions::ResetStaticState() {
  // The instance itself survives the reset, so closures already handed out by Options() still
  // work; only the test hook and the listeners go.
  UpdateAbTestAttributes = nullptr;
  Current().PropertyChanged.Clear();
}

}  // namespace ZelkoDebug
