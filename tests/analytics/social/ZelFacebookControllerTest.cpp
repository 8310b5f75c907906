/*
 * Starts the Facebook controller on a headless platform and reads the result from two records: the
 * SDK calls in SdkCallLog and the captured log. Initialize only asks the SDK to start. Completion
 * arrives while the platform steps, so the tests step before they check what followed. They cover
 * a good start and a repeated one, a failed start, and the time scale while the SDK shows its own
 * interface.
 */
#include "analytics/social/ZelFacebookController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/social/LocalFacebookSdk.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "tests/support/SdkCallLog.h"
#include "utils/ZelLog.h"

namespace ZelkoFacebook {
namespace {

using Calls = std::vector<std::string>;
using TestSupport::SdkCallLog;

class ZelFacebookControllerTest : public ::testing::Test {
 protected:
  // Debug mode is a static flag shared by the whole process, so the destructor turns it off for
  // the tests that follow.
  ZelFacebookControllerTest() { ZelkoLog::ZelLog::IsDebugModeOn = true; }
  ~ZelFacebookControllerTest() override { ZelkoLog::ZelLog::IsDebugModeOn = false; }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
};

TEST_F(ZelFacebookControllerTest,
       WithoutTrackingAuthorizationTrackingIsEnabledAndTheAppActivatedOnceAfterInit) {
  ZelFacebookController::Initialize();
  // The whole list is compared, so an extra or reordered call fails as well as a missing one.
  EXPECT_EQ(SdkCallLog::Summaries(), (Calls{"social init {}"}));
  EXPECT_TRUE(log.Contains("Initializing Facebook SDK"));
  platform.Step(3);
  EXPECT_EQ(SdkCallLog::Summaries(),
            (Calls{"social init {}", R"(social initComplete {"initialized":true})",
                   R"(social setAdvertiserTrackingEnabled {"enabled":true})", "social activateApp {}"}));
  EXPECT_TRUE(log.Contains("Facebook initialize result: True"));
  EXPECT_TRUE(log.Contains("Facebook activated"));

  // A second start finds the SDK initialised: it only tells it again and activates.
  SdkCallLog::Clear();
  // No step follows this call: both expected records are made inside Initialize itself.
  ZelFacebookController::Initialize();
  EXPECT_EQ(SdkCallLog::Summaries(),
            (Calls{R"(social setAdvertiserTrackingEnabled {"enabled":true})", "social activateApp {}"}));
  EXPECT_TRUE(log.Contains("Facebook SDK is already INITIALIZED!"));
}

TEST_F(ZelFacebookControllerTest, AFailedInitializationIsLoggedAndNothingElseHappens) {
  // The failing SDK has to be in place before Initialize, which makes the init call.
  ZelFacebookController::SetSdk(std::make_shared<LocalFacebookSdk>(LocalFacebookSdk::Outcome::Fails));
  ZelFacebookController::Initialize();
  platform.Step(3);
  EXPECT_EQ(SdkCallLog::Summaries(),
            (Calls{"social init {}", R"(social initComplete {"initialized":false})"}));
  EXPECT_TRUE(log.Contains("Facebook initialize result: False"));
  const auto errors = log.Texts(Engine::LogType::Error);
  // Stops the test here on an empty list, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Failed to Initialize the Facebook SDK"), std::string::npos);
}

TEST_F(ZelFacebookControllerTest, TheGameStandsStillWhileTheSdkCoversIt) {
  auto sdk = std::make_shared<LocalFacebookSdk>();
  ZelFacebookController::SetSdk(sdk);
  ZelFacebookController::Initialize();
  platform.Step();
  // The test keeps its own pointer to the SDK it handed over, so it can play the SDK's part here.
  sdk->ShowOwnInterface(true);
  EXPECT_EQ(platform.context().Clock().TimeScale(), 0.0f);
  sdk->ShowOwnInterface(false);
  EXPECT_EQ(platform.context().Clock().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace ZelkoFacebook
