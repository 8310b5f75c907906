/*
 * Checks where remote settings come from at a game start and how they are read. The backend's
 * answer carries them as JSON text inside a JSON string; a valid one is stored in Prefs, applied
 * to remote variables, and used again when a later start is offline. Starts within a test share
 * the fixture's folder, so what one start stores is there for the next. The variable these tests
 * watch defaults to true, so a false shows that a remote value was really applied.
 */
#include "tq/RemoteSettings/ZelTqRemoteSettings.h"

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/text/CultureInfo.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/RemoteSettings/RemoteFloat.h"
#include "tq/RemoteSettings/RemoteInt.h"
#include "tq/RemoteSettings/RemoteString.h"
#include "tq/ZelTqControllerBase.h"

namespace TqTest {
namespace {

using TestSupport::LoopbackServer;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqControllerBase;
using ZelkoTQ::RemoteSettings::ZelTqRemoteSettings;

// The argument is the whole member as raw text, not just its value, so tests can give it a wrong
// type. An empty argument leaves the member out.
std::string AnswerWithSettings(const std::string& settingsMember) {
  return R"({"ServerReturnCode":0,"playerId":5,"gameSettings":"{}")" +
         (settingsMember.empty() ? std::string() : "," + settingsMember) + "}";
}

class RemoteSettingsTest : public ::testing::Test {
 protected:
  // Runs one start of the game against a backend answering `body`, or offline.
  std::unique_ptr<TqWorld> Run(std::optional<std::string> body) {
    if (body) {
      // The body is captured by value because the handler stays installed after Run returns.
      server.SetHandler([body](const LoopbackServer::Request&) {
        return LoopbackServer::Answer{200, *body, false};
      });
    }
    TqWorld::Options options;
    options.folder = folder.path();
    options.server.url = server.Url("/tracker");
    options.server.gameId = 42;
    options.online = body.has_value();
    auto world = std::make_unique<TqWorld>(std::move(options));
    world->Start();
    world->Step(5);
    return world;
  }
  bool VariableValue() { return ZelTqControllerBase::Instance()->IdfaAuthenticationOnInitialize; }

  TempFolder folder;
  LoopbackServer server{[](const LoopbackServer::Request&) { return LoopbackServer::Answer{}; }};
};

TEST_F(RemoteSettingsTest, FromTheAnswerThenFromTheStoredCopyOffline) {
  {
    auto world = Run(AnswerWithSettings(R"("settings":"{\"idfaAuthenticationOnInitialize\":false}")"));
    ASSERT_TRUE(ZelTq::IsInitialized());
    EXPECT_FALSE(VariableValue());
    EXPECT_TRUE(ZelTqControllerBase::Instance()->IdfaAuthenticationOnInitialize.IsUpdated);
    EXPECT_EQ(world->gateOpened, 1);
  }
  {
    // The next start, offline: the stored copy is in force before the gate opens.
    bool valueAtGate = true;
    auto world = std::make_unique<TqWorld>([&] {
      TqWorld::Options options;
      options.folder = folder.path();
      options.server.gameId = 42;
      options.online = false;
      return options;
    }());
    // Registered before Start so that it sees the value at the moment the gate opens. valueAtGate
    // begins as true, so a callback that does not run fails the check too.
    ZelTqControllerBase::DoAfterInitialized([&] { valueAtGate = VariableValue(); });
    world->Start();
    world->Step(5);
    EXPECT_EQ(world->gateOpened, 1);
    EXPECT_FALSE(valueAtGate);
    EXPECT_TRUE(ZelTq::RemoteSettings().IsRemoteSettingsReceived);
  }
}

TEST_F(RemoteSettingsTest, WithoutAnyCopyTheDefaultsApply) {
  auto world = Run(std::nullopt);
  EXPECT_EQ(world->gateOpened, 1);
  EXPECT_TRUE(VariableValue());
  EXPECT_FALSE(ZelTqControllerBase::Instance()->IdfaAuthenticationOnInitialize.IsUpdated);
  EXPECT_FALSE(ZelTq::RemoteSettings().IsRemoteSettingsReceived);
  EXPECT_EQ(ZelTq::RemoteSettings().GetInt("n", 7), 7);
  EXPECT_TRUE(world->log.Contains("MorRemoteSettings did NOT received!"));
}

TEST_F(RemoteSettingsTest, SettingsThatAreNotAnObjectsTextAreNotStoredAndTheStoredCopyStays) {
  // The quotes are escaped because this text is nested in a JSON string; what is stored, compared
  // below, is the unescaped text.
  const std::string good = R"({\"idfaAuthenticationOnInitialize\":false})";
  // The returned world is dropped at once, which ends the first start and leaves just its stored
  // copy.
  Run(AnswerWithSettings(R"("settings":")" + good + "\""));
  // In turn: an array as text, a real object instead of text, unparsable text, a number, and no
  // member. The second holds true, so taking it by mistake would turn the variable back.
  for (const char* member : {R"("settings":"[1,2]")", R"("settings":{"idfaAuthenticationOnInitialize":true})",
                             R"("settings":"{broken")", R"("settings":7)", ""}) {
    SCOPED_TRACE(member);
    auto world = Run(AnswerWithSettings(member));
    ASSERT_TRUE(ZelTq::IsInitialized());
    EXPECT_EQ(world->gateOpened, 1);
    EXPECT_FALSE(VariableValue());
    EXPECT_EQ(Engine::Prefs::GetString(ZelTqRemoteSettings::RemoteSettingsKey),
              R"({"idfaAuthenticationOnInitialize":false})");
  }
}

TEST_F(RemoteSettingsTest, AnOfflineStartThenALaterSuccessUpdatesTheVariablesAndKeepsTheGateOpen) {
  server.SetHandler([](const LoopbackServer::Request&) {
    return LoopbackServer::Answer{
        200, AnswerWithSettings(R"("settings":"{\"idfaAuthenticationOnInitialize\":false}")"), false};
  });
  TqWorld::Options options;
  options.folder = folder.path();
  options.server.url = server.Url("/tracker");
  options.server.gameId = 42;
  options.online = false;
  TqWorld world(std::move(options));
  int providerInitialized = 0;
  // Subscribed before Start so that the first firing, made with no connection and no stored copy,
  // is counted as well.
  Engine::Connection counting =
      ZelTq::RemoteSettings().Initialized.Subscribe([&](bool) { ++providerInitialized; });
  world.Start();
  world.Step(5);
  EXPECT_EQ(providerInitialized, 1);
  EXPECT_TRUE(VariableValue());
  world.SetOnline(true);
  ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }, 3.0));
  world.Step(2);
  EXPECT_FALSE(VariableValue());
  // The provider announces itself again once the answer has come, while gateOpened stays at 1: the
  // late settings must not open the gate a second time.
  EXPECT_EQ(providerInitialized, 2);
  EXPECT_EQ(world.gateOpened, 1);
}

TEST_F(RemoteSettingsTest, GettersReadValuesByTheirText) {
  auto world = Run(AnswerWithSettings(
      R"("settings":"{\"s\":\"12\",\"w\":\"abc\",\"d\":1.5,\"one\":1,\"t\":true,\"T\":\"TRUE\",\"list\":[1,\"x\",3],)"
      R"(\"bad\":[\"x\"],\"o\":{\"k\":2},\"f\":\"2.5\"}")"));
  auto& settings = ZelTq::RemoteSettings();
  ASSERT_TRUE(settings.IsRemoteSettingsReceived);
  EXPECT_EQ(settings.GetInt("s", 9), 12);
  EXPECT_EQ(settings.GetInt("w", 9), 0);  // present but unreadable: 0, not the default
  EXPECT_EQ(settings.GetInt("d", 9), 0);
  EXPECT_EQ(settings.GetInt("absent", 9), 9);
  // The text "true" counts in either letter case, while 1 reads as false even against a default of
  // true.
  EXPECT_FALSE(settings.GetBool("one", true));
  EXPECT_TRUE(settings.GetBool("t", false));
  EXPECT_TRUE(settings.GetBool("T", false));
  EXPECT_EQ(settings.GetString("t", ""), "True");
  EXPECT_EQ(settings.GetString("one", ""), "1");
  EXPECT_EQ(settings.GetFloat("f", 0.0f), 2.5f);
  // Elements that cannot be read are skipped, so [1,"x",3] gives {1,3}. If none is left, as in
  // ["x"], or the value is no list, the default is returned.
  EXPECT_EQ(settings.GetArray("list", std::vector<int>{9}), (std::vector<int>{1, 3}));
  EXPECT_EQ(settings.GetArray("bad", std::vector<int>{9}), (std::vector<int>{9}));
  EXPECT_EQ(settings.GetArray("o", std::vector<int>{9}), (std::vector<int>{9}));
  EXPECT_TRUE(world->log.Contains("Incoming object is NOT list!!!!"));
  EXPECT_EQ(settings.GetObject("o", {}).Find("k")->AsInteger(), 2);
  EXPECT_TRUE(settings.HasKey("o"));

  // Variables made after the settings came take them at once; a missing key keeps the default.
  ZelkoTQ::RemoteSettings::RemoteInt number("s", 4);
  ZelkoTQ::RemoteSettings::RemoteString missing("nope", "dflt");
  ZelkoTQ::RemoteSettings::RemoteFloat plain("", 1.5f);
  EXPECT_EQ(static_cast<int>(number), 12);
  EXPECT_EQ(number.ToString(), "12");
  EXPECT_EQ(missing.ToString(), "dflt");
  EXPECT_FALSE(missing.IsUpdated);
  EXPECT_TRUE(world->log.Contains("Key: 'nope' does not exist in MorRemoteSettings."));
  EXPECT_EQ(plain.ToString(), "1.5");
}

}  // namespace
}  // namespace TqTest
