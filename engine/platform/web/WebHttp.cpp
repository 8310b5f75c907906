/*
 * Sends form POSTs through Emscripten's fetch and holds back their answers until Poll. A Request
 * sits in _requests while its transfer runs; the browser's callback turns the result into an
 * HttpResponse, and the member Finished queues it in _answered. Poll then fills the caller's
 * shared state and marks it done. Cancelling only detaches a Request from its owner, so the
 * callback remains the one place that deletes it.
 */
#include "engine/platform/web/WebHttp.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Engine {

struct WebHttp::Request {
  WebHttp* owner = nullptr;  // null once the request was cancelled or its owner went away
  std::shared_ptr<HttpRequestState> state;
  std::string form;  // the body must outlive the transfer
  int timeoutMs = 0;
  double startedMs = 0.0;
};

struct WebHttpCallbacks {
  static void Finished(emscripten_fetch_t* fetch, bool success) {
    auto* request = static_cast<WebHttp::Request*>(fetch->userData);
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->data != nullptr && fetch->numBytes > 0)
      response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    // Without an answer the browser's status text says nothing useful; the clock tells a time-out.
    if (!success && response.status == 0) {
      // With a 5000 ms limit, a failure 5000 ms or more after the start counts as a time-out, and
      // one after 200 ms as a network error.
      const bool late = emscripten_get_now() - request->startedMs >= request->timeoutMs;
      response.error = late ? "timed out after " + std::to_string(request->timeoutMs) + " ms"
                            : "no answer (network error, or refused by the browser)";
    }
    // Closing frees the fetch and its data, so the body had to be copied first.
    emscripten_fetch_close(fetch);
    if (request->owner != nullptr) request->owner->Finished(request, std::move(response));
    delete request;
  }
  static void Success(emscripten_fetch_t* fetch) { Finished(fetch, true); }
  static void Error(emscripten_fetch_t* fetch) { Finished(fetch, false); }
};

WebHttp::~WebHttp() {
  // Transfers still running end in callbacks that find no owner and only free their request.
  for (Request* request : _requests) {
    request->owner = nullptr;
    request->state->client = nullptr;
    // Holders of the state may outlive this client, so they get a finished, cancelled request
    // rather than one that stays pending.
    request->state->done = true;
    request->state->response = {0, "cancelled", ""};
  }
}

std::shared_ptr<HttpRequestState> WebHttp::PostForm(const std::string& url, const std::string& body,
                                                    double timeoutSeconds) {
  auto state = std::make_shared<HttpRequestState>();
  state->id = _nextId++;
  state->client = this;
  // A zero, negative, infinite or NaN time-out falls back to the default; 1.5 seconds becomes 1500
  // ms.
  const double seconds =
      std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0 ? timeoutSeconds : DefaultTimeoutSeconds;
  auto* request =
      new Request{this, state, body, static_cast<int>(std::lround(seconds * 1000.0)), emscripten_get_now()};
  // Listed before the transfer starts, because the member Finished drops answers of requests it
  // cannot find here.
  _requests.push_back(request);
  static const char* const headers[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.requestHeaders = headers;
  // Points into the Request's own copy of the body, since the caller's string may be gone before
  // the transfer ends.
  attributes.requestData = request->form.data();
  attributes.requestDataSize = request->form.size();
  attributes.timeoutMSecs = static_cast<unsigned long>(request->timeoutMs);
  attributes.userData = request;
  attributes.onsuccess = WebHttpCallbacks::Success;
  attributes.onerror = WebHttpCallbacks::Error;
  emscripten_fetch(&attributes, url.c_str());
  return state;
}

void WebHttp::Cancel(HttpRequestState& state) {
  auto it =
      std::find_if(_requests.begin(), _requests.end(), [&](Request* r) { return r->state.get() == &state; });
  if (it != _requests.end()) {
    (*it)->owner = nullptr;  // its transfer's callback frees it
    _requests.erase(it);
  }
  // The answer may already have come and be waiting for Poll; it is dropped, so the cancelled
  // result stands.
  std::erase_if(_answered, [&](const Answer& answer) { return answer.state.get() == &state; });
  state.client = nullptr;
  state.done = true;
  state.response = {0, "cancelled", ""};
}

// Moves the request from running to answered without touching its state's result; the calling
// callback deletes the Request afterwards.
void WebHttp::Finished(Request* request, HttpResponse response) {
  auto it = std::find(_requests.begin(), _requests.end(), request);
  if (it == _requests.end()) return;
  _answered.push_back({request->state, std::move(response)});
  _requests.erase(it);
}

void WebHttp::Poll(double) {
  std::vector<Answer> answered;
  // Takes the whole queue at once, leaving _answered empty for answers that come later.
  answered.swap(_answered);
  for (Answer& answer : answered) {
    if (answer.state->done) continue;
    answer.state->client = nullptr;
    answer.state->response = std::move(answer.response);
    answer.state->done = true;
  }
}

}  // namespace Engine
