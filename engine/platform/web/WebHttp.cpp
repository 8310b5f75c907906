#include "engine/platform/web/WebHttp.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Engine {

struct WebHttp::Request {
  WebHttp* owner = nullptr;  // null once the request was cancelled or its owner went away
  uint64_t id = 0;
  std::string form;  // the body must outlive the transfer
  Done done;
  int timeoutMs = 0;
  double startedMs = 0.0;
};

struct WebHttpCallbacks {
  static void Finished(emscripten_fetch_t* fetch, bool success) {
    auto* request = static_cast<WebHttp::Request*>(fetch->userData);
    WebHttp::Response response;
    response.status = fetch->status;
    if (fetch->data != nullptr && fetch->numBytes > 0)
      response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    // Without an answer the browser's status text says nothing useful; the clock tells a time-out.
    if (!success && response.status == 0) {
      const bool late =
          request->timeoutMs > 0 && emscripten_get_now() - request->startedMs >= request->timeoutMs;
      response.error = late ? "timed out after " + std::to_string(request->timeoutMs) + " ms"
                            : "no answer (network error, or refused by the browser)";
    }
    emscripten_fetch_close(fetch);
    if (request->owner != nullptr) request->owner->Finished(request->id, std::move(response));
    delete request;
  }
  static void Success(emscripten_fetch_t* fetch) { Finished(fetch, true); }
  static void Error(emscripten_fetch_t* fetch) { Finished(fetch, false); }
};

WebHttp::~WebHttp() {
  // Transfers still running end in callbacks that find no owner and only free their request.
  for (Request* request : _requests) request->owner = nullptr;
}

uint64_t WebHttp::PostForm(const std::string& url, const std::string& form, int timeoutMs, Done done) {
  auto* request = new Request{this, _nextId++, form, std::move(done), timeoutMs, emscripten_get_now()};
  _requests.push_back(request);
  static const char* const headers[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.requestHeaders = headers;
  attributes.requestData = request->form.data();
  attributes.requestDataSize = request->form.size();
  attributes.timeoutMSecs = timeoutMs > 0 ? static_cast<unsigned long>(timeoutMs) : 0;
  attributes.userData = request;
  attributes.onsuccess = WebHttpCallbacks::Success;
  attributes.onerror = WebHttpCallbacks::Error;
  emscripten_fetch(&attributes, url.c_str());
  return request->id;
}

void WebHttp::Cancel(uint64_t id) {
  auto it = std::find_if(_requests.begin(), _requests.end(), [id](Request* r) { return r->id == id; });
  if (it != _requests.end()) {
    (*it)->owner = nullptr;  // its transfer's callback frees it
    _requests.erase(it);
  }
  for (Answer& answer : _answered)
    if (answer.id == id) answer.done = nullptr;
  if (_polling != nullptr)
    for (Answer& answer : *_polling)
      if (answer.id == id) answer.done = nullptr;
}

void WebHttp::Finished(uint64_t id, Response response) {
  auto it = std::find_if(_requests.begin(), _requests.end(), [id](Request* r) { return r->id == id; });
  if (it == _requests.end()) return;
  _answered.push_back({id, std::move((*it)->done), std::move(response)});
  _requests.erase(it);
}

void WebHttp::Poll() {
  if (_answered.empty() || _polling != nullptr) return;
  std::vector<Answer> answered;
  answered.swap(_answered);
  _polling = &answered;
  for (Answer& answer : answered) {
    Done done = std::move(answer.done);  // null when cancelled by an earlier callback of this batch
    if (done) done(answer.response);
  }
  _polling = nullptr;
}

}  // namespace Engine
