#pragma once

#include <memory>

#include "engine/net/HttpRequestState.h"
#include "engine/routine/Wait.h"

namespace Engine {

// The handle of a request in flight, owned by whoever waits for it. A routine waits with
// `co_yield request;` and resumes in the frame whose poll finished it. Destroying the handle of an
// unfinished request cancels the transfer, so a request never outlives the routine that made it.
class HttpRequest {
 public:
  HttpRequest() = default;
  explicit HttpRequest(std::shared_ptr<HttpRequestState> state) : _state(std::move(state)) {}
  HttpRequest(HttpRequest&&) noexcept = default;
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  // An empty handle counts as done, with a status of 0.
  bool IsDone() const { return !_state || _state->done; }
  const HttpResponse& Response() const;
  // Stops the transfer now; the request ends with status 0 and the error "cancelled".
  void Cancel();

  // Until the request is done (checked once per frame from the next frame on).
  operator WaitInstruction() const;

 private:
  std::shared_ptr<HttpRequestState> _state;
};

}  // namespace Engine
