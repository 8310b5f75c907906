/*
 * Runs the curl client against a loopback server inside the process, first on its own and then
 * through coroutines. Posting returns a shared state at once; Poll moves the transfer on and fills
 * in status, body and error before done is read. Time limits are measured on a clock the test
 * supplies, separate from the wall time the sockets need. A transport failure shows up as status 0
 * with an error text, while an HTTP error keeps its own status. The last fixture adds TLS with a
 * certificate made on the spot.
 */
#include "engine/platform/native/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "tests/support/loopback/LoopbackServer.h"

namespace Engine {
namespace {

using TestSupport::LoopbackServer;

// A client whose engine clock the test sets.
struct ClockedClient {
  // The clock callback reads now through this, so the object must stay where it was built; a copy
  // or move would leave the client reading the old one.
  explicit ClockedClient(CurlHttpClient::Options options = {})
      : client(std::move(options), [this] { return now; }) {}
  // Polls at `at` until the request is done or a second of wall time has passed.
  void PollUntilDone(const std::shared_ptr<HttpRequestState>& state, double at) {
    // Five seconds of wall time bound the loop. Engine time stays at the given value throughout,
    // so waiting here cannot trigger a request's own time limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    now = at;
    while (!state->done && std::chrono::steady_clock::now() < deadline) {
      client.Poll(now);
      if (!state->done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Declared before the client so that it is already initialised if the client asks for the time
  // while being constructed.
  double now = 0.0;
  CurlHttpClient client;
};

TEST(CurlHttpClient, PostsTheFormWithAKnownLengthAndNoContinueHandshake) {
  LoopbackServer server([](const LoopbackServer::Request& r) {
    return LoopbackServer::Answer{201, "got " + std::to_string(r.body.size()), false};
  });
  ClockedClient clocked;
  // Large enough that libcurl would otherwise ask for "100-continue" first.
  const std::string body = "a=" + std::string(2 << 20, 'x');
  auto state = clocked.client.PostForm(server.Url("/tracker/initialize"), body, 5.0);
  clocked.PollUntilDone(state, 0.5);
  ASSERT_TRUE(state->done);
  EXPECT_EQ(state->response.status, 201);
  EXPECT_EQ(state->response.body, "got " + std::to_string(body.size()));
  EXPECT_EQ(state->response.error, "");
  ASSERT_EQ(server.Requests().size(), 1u);
  const auto headers = server.Requests()[0].headers;
  EXPECT_EQ(server.Requests()[0].path, "/tracker/initialize");
  EXPECT_EQ(headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(headers.at("content-length"), std::to_string(body.size()));
  // Neither header may be sent: the first would ask for the handshake, the second would mean a
  // body sent in chunks without a known length.
  EXPECT_EQ(headers.count("expect"), 0u);
  EXPECT_EQ(headers.count("transfer-encoding"), 0u);
}

TEST(CurlHttpClient, FailuresEndWithStatusZeroAndSayWhy) {
  LoopbackServer server([](const LoopbackServer::Request& r) {
    if (r.path == "/error") return LoopbackServer::Answer{500, "broken", false};
    return LoopbackServer::Answer{200, std::string(100, 'x'), false};
  });
  // The server lives only inside this lambda. Its port was valid a moment ago and has no listener
  // once it returns, which gives a refused connection.
  const int closedPort = [] {
    LoopbackServer gone([](const LoopbackServer::Request&) { return LoopbackServer::Answer{}; });
    return gone.Port();
  }();
  struct Case {
    const char* what;
    std::string url;
    size_t maxBody;
    int status;
    std::string body;
    bool hasError;
  };
  // The server answers /big with 100 bytes against a limit of 50. The expected body is empty, so
  // an answer that is too long is dropped whole and not cut to the limit.
  const Case cases[] = {
      {"an HTTP error keeps its status and body", server.Url("/error"), 1000, 500, "broken", false},
      {"a refused connection", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", 1000, 0, "", true},
      {"an answer over the size limit", server.Url("/big"), 50, 0, "", true},
      {"a scheme other than http and https", "file:///etc/passwd", 1000, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurlHttpClient::Options options;
    options.maxBodyBytes = c.maxBody;
    ClockedClient clocked(options);
    auto state = clocked.client.PostForm(c.url, "a=1", 5.0);
    clocked.PollUntilDone(state, 0.1);
    ASSERT_TRUE(state->done);
    EXPECT_EQ(state->response.status, c.status);
    EXPECT_EQ(state->response.body, c.body);
    EXPECT_EQ(!state->response.error.empty(), c.hasError) << state->response.error;
    // A request must leave the client's list however it ended, by failure as well as by success.
    EXPECT_EQ(clocked.client.InFlight(), 0u);
  }
}

TEST(CurlHttpClient, TimesOutOnTheEngineClockWithAFiniteDefault) {
  LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::Answer{200, "", true}; });
  ClockedClient clocked;
  // Starting at 100 shows that limits count from the moment of posting: 5 s ends at 105, and not
  // yet at 104.99.
  clocked.now = 100.0;
  auto five = clocked.client.PostForm(server.Url("/hang"), "a=1", 5.0);
  // A limit of 0 does not mean unlimited; it selects the default of 60 s, which ends at 160.
  auto standard = clocked.client.PostForm(server.Url("/hang"), "a=1", 0.0);
  clocked.client.Poll(104.99);
  EXPECT_FALSE(five->done);
  clocked.client.Poll(105.0);
  ASSERT_TRUE(five->done);
  EXPECT_EQ(five->response.status, 0);
  EXPECT_EQ(five->response.error, "timed out after 5000 ms");
  clocked.client.Poll(159.9);
  EXPECT_FALSE(standard->done);
  clocked.client.Poll(160.0);
  EXPECT_TRUE(standard->done);
  EXPECT_EQ(standard->response.error, "timed out after 60000 ms");
}

TEST(CurlHttpClient, FollowingTheWallClockKeepsFastFramesFromTimingOutASlowAnswer) {
  LoopbackServer server([](const LoopbackServer::Request&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return LoopbackServer::Answer{200, "late", false};
  });
  // Same server and same frames for both pacings, so only the pacing can explain the different
  // result.
  for (auto pacing : {CurlHttpClient::Pacing::EngineClock, CurlHttpClient::Pacing::FollowWallClock}) {
    CurlHttpClient::Options options;
    options.pacing = pacing;
    ClockedClient clocked(options);
    auto state = clocked.client.PostForm(server.Url("/slow"), "a=1", 5.0);
    // Frames of engine time that took no wall time at all.
    for (int frame = 1; frame <= 60 && !state->done; ++frame) clocked.client.Poll(frame * 0.1);
    ASSERT_TRUE(state->done);
    if (pacing == CurlHttpClient::Pacing::EngineClock) {
      EXPECT_EQ(state->response.error, "timed out after 5000 ms");
    } else {
      EXPECT_EQ(state->response.status, 200);
      EXPECT_EQ(state->response.body, "late");
    }
  }
}

class HttpInRoutines : public ::testing::Test {
 protected:
  // Adds nothing to Behaviour; it exists because a routine needs a component to run on.
  struct Host : Behaviour {};
  HttpInRoutines() : host(&platform.scene().CreateGameObject("Host").AddComponent<Host>()) {}
  // Has to stay above host, since members are initialised in declaration order and host is created
  // in this platform's scene, which also owns it.
  HeadlessPlatform platform;
  Host* host;
};

TEST_F(HttpInRoutines, ARoutineResumesInTheFrameThatFinishedItsRequest) {
  LoopbackServer server([](const LoopbackServer::Request& r) {
    return LoopbackServer::Answer{200, r.body, false};
  });
  HttpResponse seen;
  int resumedAtFrame = -1;
  // Everything the routine needs comes in as a parameter, because the lambda object dies with this
  // statement and captures would dangle. The URL is copied into the coroutine frame; the two
  // references point to locals that outlive it.
  host->StartCoroutine([](std::string url, HttpResponse& out, int& frame) -> Routine {
    HttpForm form;
    form.AddField("name", "a b&c=d/é");
    HttpRequest request = Http::PostForm(url, form, 5.0);
    co_yield request;
    out = request.Response();
    frame = static_cast<int>(Context::Current()->Clock().FrameCount());
  }(server.Url("/echo"), seen, resumedAtFrame));
  // A single step must both complete the request and resume the routine, so frame 1 is expected
  // and not 2.
  platform.Step(1);
  EXPECT_EQ(resumedAtFrame, 1);
  EXPECT_EQ(seen.status, 200);
  // Space, &, = and / are percent-encoded in the value, and é becomes its two UTF-8 bytes, C3 and
  // A9. The = after the field name stays as it is.
  EXPECT_EQ(seen.body, "name=a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(HttpInRoutines, ARequestThatOutlivesItsRoutineIsCancelled) {
  LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::Answer{200, "", true}; });
  bool resumed = false;
  RoutineHandle handle = host->StartCoroutine([](std::string url, bool& after) -> Routine {
    // The handle is a local of the routine, so stopping the routine destroys it, and with it the
    // last interest in the answer.
    HttpRequest request = Http::PostForm(url, HttpForm{}, 30.0);
    co_yield request;
    after = true;
  }(server.Url("/hang"), resumed));
  platform.Step(2);
  EXPECT_EQ(platform.http().InFlight(), 1u);
  host->gameObject().SetActive(false);  // stops the host's routines
  // Checked before the next step: cancelling happens as the routine is stopped, not in a later
  // frame.
  EXPECT_EQ(platform.http().InFlight(), 0u);
  platform.Step(2);
  EXPECT_FALSE(resumed);
}

TEST_F(HttpInRoutines, WithoutAClientARequestFailsAtOnce) {
  Http::Bind(nullptr);
  HttpRequest request = Http::PostForm("http://127.0.0.1:1/", HttpForm{}, 5.0);
  // Bound again before the checks, so the platform has its client back for the rest of the test.
  // The request has already failed by then and keeps its error.
  Http::Bind(&platform.http());
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.Response().status, 0);
  EXPECT_EQ(request.Response().error, "no HTTP client on this platform");
}

// A self-signed certificate for "localhost" only, made with the openssl tool.
class HttpsVerification : public ::testing::Test {
 protected:
  // A skip here also skips the test body, but TearDown still runs and removes the directory.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("brakkor-tls-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
        (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() +
        " -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the openssl tool is missing";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(HttpsVerification, TheCertificateAndTheHostNameAreChecked) {
  LoopbackServer server(
      [](const LoopbackServer::Request&) {
        return LoopbackServer::Answer{200, "secure", false};
      },
      LoopbackServer::Tls{(dir / "cert.pem").string(), (dir / "key.pem").string()});
  const std::string byName = "https://localhost:" + std::to_string(server.Port()) + "/x";
  struct Case {
    const char* what;
    std::string url;
    bool trustTestCa;
    int status;
  };
  // Each failing row differs from the first in one thing, the trusted issuer or the host in the
  // URL, so the two checks are proven separately.
  const Case cases[] = {
      {"trusted and named", byName, true, 200},
      {"an unknown issuer", byName, false, 0},
      {"a name the certificate does not carry", server.Url("/x"), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurlHttpClient::Options options;
    // The certificate is self-signed and thus its own issuer, so the same file the server presents
    // can serve as the CA file.
    if (c.trustTestCa) options.caFile = (dir / "cert.pem").string();
    ClockedClient clocked(options);
    auto state = clocked.client.PostForm(c.url, "a=1", 5.0);
    clocked.PollUntilDone(state, 0.1);
    ASSERT_TRUE(state->done);
    EXPECT_EQ(state->response.status, c.status) << state->response.error;
    if (c.status == 0) {
      EXPECT_FALSE(state->response.error.empty());
    }
  }
}

}  // namespace
}  // namespace Engine
