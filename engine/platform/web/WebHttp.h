#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace Engine {

// HTTP for the browser through its fetch machinery: non-blocking POSTs of URL-encoded forms with a
// time-out. The browser finishes requests between frames; their answers wait in a queue until the
// frame loop calls Poll, so completion is seen in the frame, on the main thread, as on the desktop.
// A form POST is a CORS simple request (no preflight): a server on another origin only has to send
// Access-Control-Allow-Origin. Time-outs are the browser's, on its clock (the page's real time).
class WebHttp : public HttpClient {
 public:
  WebHttp() = default;
  ~WebHttp() override;
  WebHttp(const WebHttp&) = delete;
  WebHttp& operator=(const WebHttp&) = delete;

  std::shared_ptr<HttpRequestState> PostForm(const std::string& url, const std::string& body,
                                             double timeoutSeconds) override;
  void Cancel(HttpRequestState& request) override;
  // Hands out every answer that came since the last call, in the order they came.
  void Poll(double now) override;
  size_t InFlight() const override { return _requests.size(); }

 private:
  struct Request;
  friend struct WebHttpCallbacks;
  void Finished(Request* request, HttpResponse response);

  uint64_t _nextId = 1;
  std::vector<Request*> _requests;
  struct Answer {
    std::shared_ptr<HttpRequestState> state;
    HttpResponse response;
  };
  std::vector<Answer> _answered;
};

}  // namespace Engine
