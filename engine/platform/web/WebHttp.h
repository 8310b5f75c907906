#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// HTTP for the browser through its fetch machinery: non-blocking POSTs of URL-encoded forms with a
// time-out. The browser finishes requests between frames; their answers wait in a queue until the
// frame loop calls Poll, so completion is seen in the frame, on the main thread, as on the desktop.
// A form POST is a CORS simple request (no preflight): a server on another origin only has to send
// Access-Control-Allow-Origin. This is the seam the backend client joins; nothing calls it yet.
class WebHttp {
 public:
  struct Response {
    int status = 0;  // the HTTP status; 0 when no answer came
    std::string body;
    std::string error;  // why no answer came (network error, time-out); empty otherwise
  };
  using Done = std::function<void(const Response&)>;

  WebHttp() = default;
  ~WebHttp();
  WebHttp(const WebHttp&) = delete;
  WebHttp& operator=(const WebHttp&) = delete;

  // Starts the POST; `done` runs from a later Poll. Returns the request's id, never 0.
  uint64_t PostForm(const std::string& url, const std::string& form, int timeoutMs, Done done);
  // Forgets the request: its `done` never runs.
  void Cancel(uint64_t id);
  // Runs `done` for every request answered since the last call, in the order they were answered. A
  // `done` may start or cancel requests, but must not destroy this object.
  void Poll();
  size_t Pending() const { return _requests.size(); }

 private:
  struct Request;
  friend struct WebHttpCallbacks;
  void Finished(uint64_t id, Response response);

  uint64_t _nextId = 1;
  std::vector<Request*> _requests;
  struct Answer {
    uint64_t id;
    Done done;
    Response response;
  };
  std::vector<Answer> _answered;
  std::vector<Answer>* _polling = nullptr;  // the batch Poll is running
};

}  // namespace Engine
