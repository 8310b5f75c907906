#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace Engine {

// HTTP on the desktop and headless platforms: libcurl's multi interface, driven by Poll from the
// frame loop, so transfers never block a frame and completions are seen on the main thread. Every
// POST goes with Content-Length and without "Expect: 100-continue"; HTTPS verifies the server's
// certificate and host name (against the system's CAs, or a CA file for test certificates); only
// http and https are spoken and redirects are not followed.
//
// Time-outs run on the engine's real time (the `now` given to Poll), which the headless platform
// controls exactly. When that clock may run ahead of the wall clock (a headless run as fast as the
// machine allows), FollowWallClock makes Poll wait, while requests are in flight, until the wall
// clock has caught up with the engine's, so a slow answer is not timed out by frames that passed in
// no time; Poll returns as soon as every transfer in flight has finished.
class CurlHttpClient : public HttpClient {
 public:
  enum class Pacing { EngineClock, FollowWallClock };
  struct Options {
    std::string caFile;  // empty: the system's CA store
    Pacing pacing = Pacing::EngineClock;
    size_t maxBodyBytes = 16u << 20;  // a longer answer fails the request
  };

  // `now` reads the engine's real time when a request starts.
  CurlHttpClient(Options options, std::function<double()> now);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpRequestState> PostForm(const std::string& url, const std::string& body,
                                             double timeoutSeconds) override;
  void Cancel(HttpRequestState& request) override;
  void Poll(double now) override;
  size_t InFlight() const override { return _transfers.size(); }

  void SetPacing(Pacing pacing) { _options.pacing = pacing; }

 private:
  struct Transfer;

  void Perform();
  void Harvest();
  void Finish(size_t index, HttpResponse response);
  void WaitForWallClock(double now);
  static double WallSeconds();
  // libcurl's write callback: appends to the transfer's answer, or aborts it past the size limit.
  static size_t Receive(char* data, size_t size, size_t count, void* transfer);

  Options _options;
  std::function<double()> _now;
  void* _multi = nullptr;  // CURLM*
  uint64_t _nextId = 1;
  std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace Engine
