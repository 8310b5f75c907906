/*
 * Ties a transfer to its handle: destroying or overwriting the handle cancels an unfinished
 * request.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpClient.h"

namespace Engine {

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    // Must precede the move, which would otherwise drop the old state uncancelled.
    Cancel();
    _state = std::move(other._state);
  }
  return *this;
}

HttpRequest::~HttpRequest() {
  Cancel();
}

const HttpResponse& HttpRequest::Response() const {
  static const HttpResponse none{0, "no request", ""};
  return _state ? _state->response : none;
}

void HttpRequest::Cancel() {
  if (!_state || _state->done) return;
  if (_state->client != nullptr) _state->client->Cancel(*_state);
  // Covers a missing client, or one that left the request unfinished.
  if (!_state->done) {
    _state->done = true;
    _state->response = {0, "cancelled", ""};
  }
}

HttpRequest::operator WaitInstruction() const {
  // The copy keeps the state alive if the handle goes before the wait ends.
  std::shared_ptr<HttpRequestState> state = _state;
  return Wait::Until([state] { return !state || state->done; });
}

}  // namespace Engine
