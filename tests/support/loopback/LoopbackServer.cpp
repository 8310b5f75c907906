/*
 * Runs an HTTP or HTTPS server on its own thread, which records each POST and answers it through a
 * replaceable handler. The constructor returns only once the server is accepting, so a test can
 * use Url at once. Requests, SetHandler and the server's workers meet in Impl under its mutex.
 * Destruction first releases held requests, then stops the server and joins the thread.
 */
#include "tests/support/loopback/LoopbackServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace TestSupport {

// `mutex` guards `stopping`, `handler` and `requests`; the server and the thread are handled by
// the constructor and destructor alone.
struct LoopbackServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  Handler handler;
  std::vector<Request> requests;
};

LoopbackServer::LoopbackServer(Handler handler, std::optional<Tls> tls) : _impl(std::make_unique<Impl>()) {
  _impl->handler = std::move(handler);
  _tls = tls.has_value();
  if (tls) {
    _impl->server = std::make_unique<httplib::SSLServer>(tls->certFile.c_str(), tls->keyFile.c_str());
  } else {
    _impl->server = std::make_unique<httplib::Server>();
  }
  // The callbacks keep this raw pointer. It stays valid because Impl lives on the heap and the
  // destructor joins the thread before freeing it.
  Impl* impl = _impl.get();
  // 64u << 20 is 67108864 bytes, or 64 MiB.
  impl->server->set_payload_max_length(64u << 20);
  impl->server->set_keep_alive_max_count(1);  // no idle connection holds up the stop
  // Read through a content reader, which skips the library's 8 KiB cap on form bodies.
  impl->server->Post(
      ".*", [impl](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& reader) {
        Request request{in.path, {}, {}};
        for (const auto& [name, value] : in.headers) {
          std::string lower = name;
          for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          // When a header occurs more than once, the last value wins.
          request.headers[lower] = value;
        }
        // The body may come in several pieces; returning true asks for the next one.
        reader([&request](const char* data, size_t length) {
          request.body.append(data, length);
          return true;
        });
        Handler handler;
        {
          std::lock_guard<std::mutex> lock(impl->mutex);
          impl->requests.push_back(request);
          // The handler is copied under the lock but called without it, so it may be slow or call
          // Requests and SetHandler without a deadlock. The request is recorded first, so one that
          // is left hanging can be seen as well.
          handler = impl->handler;
        }
        Answer answer = handler ? handler(request) : Answer{};
        if (answer.hang) {
          std::unique_lock<std::mutex> lock(impl->mutex);
          // wait gives up the mutex while it sleeps, and the predicate covers a stop that began
          // before this point.
          impl->released.wait(lock, [impl] { return impl->stopping; });
          out.status = 503;
          return;
        }
        out.status = answer.status;
        out.set_content(answer.body, "application/json");
      });
  _port = impl->server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("loopback server: no free port");
  impl->thread = std::thread([impl] { impl->server->listen_after_bind(); });
  // stop() before the loop runs would be lost, and the join would wait for ever.
  while (!impl->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Set under the lock so that a worker between checking the predicate and falling asleep cannot
    // miss the notify. Held requests must be let go before the join, which would otherwise wait
    // for them.
    _impl->stopping = true;
  }
  _impl->released.notify_all();
  _impl->server->stop();
  if (_impl->thread.joinable()) _impl->thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->requests;
}

void LoopbackServer::SetHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->handler = std::move(handler);
}

LoopbackServer::Answer LoopbackServer::Forward(int port, const Request& request) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  // Only the path and body are passed on, with a fixed content type; the recorded headers are not.
  // No answer from the target becomes a 502.
  auto result = client.Post(request.path.c_str(), request.body, "application/x-www-form-urlencoded");
  if (!result) return {502, "", false};
  return {result->status, result->body, false};
}

std::vector<std::pair<std::string, std::string>> LoopbackServer::DecodeForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t start = 0;
  // `<=` lets a trailing '&' count: "a=1&" gives a=1 and then a pair of empty strings. An empty
  // body gives no pairs.
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    // Only the first '=' splits, so "k=a=b" gives k and "a=b", and a lone "k" gets an empty value.
    const size_t equals = pair.find('=');
    const std::string name = pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    // Decoding comes after the splitting, so an encoded %26 or %3D stays part of its text. The
    // flag also turns '+' into a space.
    pairs.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
    start = end + 1;
  }
  return pairs;
}

}  // namespace TestSupport
