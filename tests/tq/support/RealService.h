#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/loopback/LoopbackServer.h"
#include "tests/support/loopback/ServiceProcess.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/ZelTq.h"

namespace TqTest {

// The real service on loopback (SQLite in the test's folder) behind a front on another port that
// forwards to it unless the test makes the front answer otherwise. Inline, so that the program's
// BRAKKOR_SERVER_PROGRAM decides whether there is a service.
class RealService : public ::testing::Test {
 protected:
  using LoopbackServer = TestSupport::LoopbackServer;
  static constexpr int GameId = 42;
  static constexpr const char* SecretKey = "a-development-key";

  void SetUp() override {
#ifndef BRAKKOR_SERVER_PROGRAM
    GTEST_SKIP() << "brakkor-server is not part of this build";
#else
    service =
        std::make_unique<TestSupport::ServiceProcess>(BRAKKOR_SERVER_PROGRAM, serviceFolder.path().string());
    ASSERT_TRUE(service->Ready()) << service->Error();
    ASSERT_EQ(
        service->CreateGame(GameId, SecretKey, R"(,"settings":{"idfaAuthenticationOnInitialize":false})"),
        201);
    Forward();
#endif
  }
  // Every request goes to the service and its answer comes back.
  void Forward() {
    const int port = service->Port();
    front.SetHandler(
        [port](const LoopbackServer::Request& request) { return LoopbackServer::Forward(port, request); });
  }
  // Requests to `path` get `answer`; the others go to the service. With `store`, the service gets
  // them too and only its answer is replaced (an answer lost on the way back).
  void AnswerPath(const std::string& path, LoopbackServer::Answer answer, bool store = false) {
    const int port = service->Port();
    front.SetHandler([port, path, answer, store](const LoopbackServer::Request& request) {
      if (request.path.find(path) == std::string::npos) return LoopbackServer::Forward(port, request);
      if (store) LoopbackServer::Forward(port, request);
      return answer;
    });
  }
  TqWorld::Options Options() {
    TqWorld::Options options;
    options.folder = gameFolder.path();
    options.server.url = front.Url("/tracker");
    options.server.gameId = GameId;
    options.server.secretKey = SecretKey;
    return options;
  }
  // A game started with `options` and stepped until the SDK is initialized.
  std::unique_ptr<TqWorld> StartInitialized(TqWorld::Options options) {
    auto world = std::make_unique<TqWorld>(std::move(options));
    world->Start();
    EXPECT_TRUE(world->StepUntil([] { return ZelkoTQ::ZelTq::IsInitialized(); }, 10.0))
        << StatusNames(world->statuses);
    return world;
  }
  // The requests to a path, decoded, in the order sent.
  std::vector<std::vector<std::pair<std::string, std::string>>> Sent(const std::string& path) {
    std::vector<std::vector<std::pair<std::string, std::string>>> sent;
    for (const auto& request : front.Requests())
      if (request.path.find(path) != std::string::npos)
        sent.push_back(LoopbackServer::DecodeForm(request.body));
    return sent;
  }
  // What the service stored of the player: its "progress" and "sessions" lists among others.
  nlohmann::json Stored(int64_t playerId, int gameId = GameId) {
    const auto [status, body] =
        service->AdminGet("/admin/games/" + std::to_string(gameId) + "/players/" + std::to_string(playerId));
    EXPECT_EQ(status, 200) << body;
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    return json.is_discarded() ? nlohmann::json::object() : json;
  }

  TempFolder serviceFolder;
  TempFolder gameFolder;
  std::unique_ptr<TestSupport::ServiceProcess> service;
  LoopbackServer front{[](const LoopbackServer::Request&) { return LoopbackServer::Answer{503, "", false}; }};
};

}  // namespace TqTest
