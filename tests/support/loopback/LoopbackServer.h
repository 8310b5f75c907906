#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// A small HTTP(S) server on 127.0.0.1 and a free port for the client tests: each POST is recorded
// and answered by the test's handler, which can also hold the request unanswered until the server
// stops, or forward it to another server (a real service behind a fault-injecting front).
class LoopbackServer {
 public:
  struct Request {
    std::string path;
    std::string body;                            // as sent, still encoded
    std::map<std::string, std::string> headers;  // names in lower case
  };
  struct Answer {
    int status = 200;
    std::string body;
    bool hang = false;  // never answer; the request is released when the server stops
  };
  using Handler = std::function<Answer(const Request&)>;
  struct Tls {
    std::string certFile;
    std::string keyFile;
  };

  explicit LoopbackServer(Handler handler, std::optional<Tls> tls = std::nullopt);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return _port; }
  // "http://127.0.0.1:PORT" + path (https with TLS).
  std::string Url(const std::string& path = "") const;
  std::vector<Request> Requests() const;
  void SetHandler(Handler handler);

  // The answer of a plain-HTTP server on 127.0.0.1:port to the same request.
  static Answer Forward(int port, const Request& request);
  // Decodes an application/x-www-form-urlencoded body into its pairs, in order.
  static std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  int _port = 0;
  bool _tls = false;
};

}  // namespace TestSupport
