/*
 * Runs the TQ client on a headless engine platform whose storage lives in the folder given by the
 * options. The constructor publishes the server settings, builds the platform and starts recording
 * statuses before any controller exists; Start adds the controller, and stepping the platform then
 * drives it. The server settings and the debug switch are process-wide and the destructor resets
 * them, so two worlds must not overlap. TempFolder supplies the folder, and StatusNames makes the
 * recorded statuses readable in failure messages.
 */
#include "tests/tq/support/TqWorld.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/storage/FileStorageBackend.h"
#include "tq/ZelTqController.h"
#include "tq/ZelTqControllerBase.h"
#include "utils/ZelLog.h"

namespace TqTest {

using ZelkoTQ::ZelTq;

TqWorld::TqWorld(Options options) : log(false), _server(options.server), _gameSettings(options.gameSettings) {
  ZelkoTQ::ZelTqServerSettings::SetCurrent(options.server);
  Engine::HeadlessPlatform::Options platformOptions;
  platformOptions.storage = std::make_unique<Engine::FileStorageBackend>(options.folder.string());
  platformOptions.deviceDirectory = options.folder.string();
  platformOptions.reachability =
      options.online ? std::optional(Engine::NetworkReachability::ReachableViaLocalAreaNetwork)
                     : std::optional(Engine::NetworkReachability::NotReachable);
  platformOptions.http.pacing = options.followWallClock ? Engine::CurlHttpClient::Pacing::FollowWallClock
                                                        : Engine::CurlHttpClient::Pacing::EngineClock;
  platform = std::make_unique<Engine::HeadlessPlatform>(std::move(platformOptions));
  // Needs `platform` to be set, since the callback reads its clock. Both lists grow together, so
  // an index means the same status in each.
  _statusConnection = ZelTq::StatusChanged.Subscribe([this](ZelTq::InitializationStatus status) {
    statuses.push_back(status);
    statusTimes.push_back(platform->context().Clock().RealtimeSinceStartup());
  });
  ZelkoTQ::ZelTqControllerBase::DoAfterInitialized([this] { ++gateOpened; });
  // Every line is written, so the tests see what would reach a log.
  ZelkoLog::ZelLog::IsDebugModeOn = true;
}

TqWorld::~TqWorld() {
  // Dropped first: the callback dereferences `platform`, which is null after the next line.
  _statusConnection = {};
  // Reset by hand because member order would destroy it last, after `log`. Here the capture, the
  // debug switch and the server settings still hold during the teardown.
  platform.reset();
  ZelkoLog::ZelLog::IsDebugModeOn = false;
  ZelkoTQ::ZelTqServerSettings::SetCurrent(std::nullopt);
}

void TqWorld::Start() {
  // Configured while inactive: the controller sets the client up when it wakes.
  Engine::GameObject& object = platform->scene().CreateGameObject("ZelTqController");
  object.SetActive(false);
  object.AddComponent<ZelkoGames::ZelTqController>().Configure(_server.gameId, _server.secretKey,
                                                               _gameSettings);
  object.SetActive(true);
}

bool TqWorld::StepUntil(const std::function<bool()>& condition, double seconds) {
  // Whole frames only, the rest is cut off: 10.0 gives 100 frames, 0.25 gives two.
  return platform->StepUntil(condition, static_cast<int>(seconds / 0.1), 0.1);
}

void TqWorld::SetOnline(bool online) {
  platform->systemInfo().SetReachability(online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                : Engine::NetworkReachability::NotReachable);
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // Null outside a running test, so a TempFolder must be created within one; fixture members are.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id separates test programs running side by side, the counter separates several
  // folders of one test.
  _path = std::filesystem::temp_directory_path() /
          ("brakkor-tq-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + test->name());
  std::filesystem::remove_all(_path);
  std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
  std::error_code error;
  // The overload with an error code does not throw when a file cannot be deleted; an exception
  // leaving a destructor would end the program.
  std::filesystem::remove_all(_path, error);
}

// Joined by single spaces, as in "NotStarted Initializing"; an empty list gives an empty text.
std::string StatusNames(const std::vector<ZelTq::InitializationStatus>& statuses) {
  std::string text;
  for (ZelTq::InitializationStatus status : statuses) {
    if (!text.empty()) text += " ";
    switch (status) {
      case ZelTq::InitializationStatus::Failed:
        text += "Failed";
        break;
      case ZelTq::InitializationStatus::NotStarted:
        text += "NotStarted";
        break;
      case ZelTq::InitializationStatus::Initializing:
        text += "Initializing";
        break;
      case ZelTq::InitializationStatus::RetryingToSolveConnectionProblems:
        text += "Retrying";
        break;
      case ZelTq::InitializationStatus::WaitingToConnectInternet:
        text += "Waiting";
        break;
      case ZelTq::InitializationStatus::Initialized:
        text += "Initialized";
        break;
    }
  }
  return text;
}

}  // namespace TqTest
