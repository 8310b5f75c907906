#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpRequestState.h"

namespace Engine {

// A platform's HTTP transport: non-blocking POSTs of form bodies whose completions are delivered on
// the main thread, from Poll, which the platform calls once per frame before the scene updates.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a POST with Content-Type application/x-www-form-urlencoded and a known length. The
  // request fails with status 0 when no answer is complete `timeoutSeconds` of the engine's real
  // time after it started (a value of 0 or less means the client's default, 60 s).
  virtual std::shared_ptr<HttpRequestState> PostForm(const std::string& url, const std::string& body,
                                                     double timeoutSeconds) = 0;
  // Drops the request's transfer; it ends with status 0 and the error "cancelled".
  virtual void Cancel(HttpRequestState& request) = 0;
  // Delivers finished transfers and times out late ones. `now` is the engine's real time in seconds.
  virtual void Poll(double now) = 0;
  virtual size_t InFlight() const = 0;

  static constexpr double DefaultTimeoutSeconds = 60.0;
};

}  // namespace Engine
