/*
 * Runs the service from start to exit: Run checks the options, opens and migrates the database,
 * builds the writer and the APIs, registers the routes and then blocks in the HTTP listener. A
 * request passes the pre-routing step (timing and rate limit), then a route that hands it to the
 * tracker, the admin API, the dashboard or the static site, and last the logger. These steps share
 * a thread-local RequestContext. Stop comes from another thread and meets Run through
 * stopRequested_ and the mutex-guarded http_ pointer.
 */
#include "server/Service.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <thread>

#include "server/AccessLog.h"
#include "server/AdminApi.h"
#include "server/BatchWriter.h"
#include "server/DashboardPage.h"
#include "server/Database.h"
#include "server/DbError.h"
#include "server/RateLimiter.h"
#include "server/Schema.h"
#include "server/SqliteCheckpointer.h"
#include "server/StaticSite.h"
#include "server/TrackerApi.h"

namespace Server {

namespace {

// What the access log needs to know about the request a thread is serving.
struct RequestContext {
  // The zero value means that no request has been timed; the logger then writes 0 ms.
  std::chrono::steady_clock::time_point start{};
  // Stays 0 until Send copies the player from a reply.
  int64_t playerId = 0;
  // A copy, because the header itself is erased before routing.
  std::string acceptEncoding;
};
// One per worker thread. A worker takes a request from pre-routing through to the logger before it
// starts the next, so no lock is needed.
thread_local RequestContext tlsRequest;

// 1 MiB. Given to the HTTP layer as its limit and checked again while the POST route collects a
// body.
constexpr size_t kMaxRequestBody = 1024 * 1024;

// Compares the whole origin, scheme and port included. An empty list allows none.
bool OriginAllowed(const std::vector<std::string>& origins, const std::string& origin) {
  for (const auto& allowed : origins) {
    if (allowed == "*" || allowed == origin) return true;
  }
  return false;
}

// Sends back the caller's own origin even when "*" is configured, so the answer differs by origin
// and needs Vary to keep a cache from mixing them up. A refused origin gets no header; the request
// is still served, but a browser keeps the answer from the page.
void SetCors(const std::vector<std::string>& origins, const httplib::Request& req, httplib::Response& res) {
  const std::string origin = req.get_header_value("Origin");
  if (origin.empty() || !OriginAllowed(origins, origin)) return;
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Vary", "Origin");
}

void Send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  // HTTP requires a 401 to name the authentication scheme.
  if (reply.status == 401) res.set_header("WWW-Authenticate", "Bearer");
  res.set_content(reply.Text(), "application/json");
  tlsRequest.playerId = reply.playerId;
}

// The admin API's answers hold the studio's data: never kept by a cache.
void SendAdmin(httplib::Response& res, const Reply& reply) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  Send(res, reply);
}

}  // namespace

Service::Service(ServerOptions options) : options_(std::move(options)) {}

Service::~Service() = default;

// Sets the flag before looking at http_. If Run has not published the server yet, it will see the
// flag before listening; if it is already past that check, the loop waits until the server is
// running and stops it.
void Service::Stop() {
  stopRequested_ = true;
  // Between binding and listening the HTTP layer ignores a stop, so wait for it to listen (Run skips
  // listening once it sees the flag, and then clears http_).
  for (int attempt = 0; attempt < 2000; ++attempt) {
    {
      // Held through stop(), so Run cannot clear http_ and destroy the server during the call. It
      // is released between attempts so that Run can publish or clear the pointer.
      std::lock_guard lock(mutex_);
      if (http_ == nullptr) return;
      if (http_->is_running()) {
        http_->stop();
        return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Blocks until the service stops. The order matters: checks that need no database come first, the
// schema is migrated before further connections open, and the port is bound last, so no client
// connects to a service that is half set up.
int Service::Run() {
  const bool tls = !options_.tlsCert.empty();
  if (!tls && !options_.insecure && !ServerOptions::IsLoopback(options_.host)) {
    std::fprintf(
        stderr,
        "error: refusing plain HTTP on %s, which is not a loopback address: give --tls-cert and --tls-key, "
        "or --insecure when a TLS proxy sits in front\n",
        options_.host.c_str());
    return 2;
  }
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // missing.
  for (const auto& file : {options_.tlsCert, options_.tlsKey}) {
    std::error_code ec;
    if (tls && !std::filesystem::is_regular_file(file, ec)) {
      std::fprintf(stderr, "error: TLS file %s does not exist\n", file.c_str());
      return 2;
    }
  }

  std::string error;
  auto db = Database::Open(options_.databaseUrl, error);
  if (!db) {
    std::fprintf(stderr, "error: database: %s\n", error.c_str());
    return 2;
  }
  int64_t games = 0;
  try {
    Schema::Migrate(*db);
    // COUNT(*) yields one row with one column, delivered as text. The number only decides whether
    // the hint about adding a game is printed.
    games = std::stoll(db->Query("SELECT COUNT(*) FROM games", {}).at(0).at(0).value_or("0"));
  } catch (const DbError& e) {
    std::fprintf(stderr, "error: database %s: %s\n", db->Describe().c_str(), e.what());
    return 2;
  }
  // Taken now because db is moved into the list of connections below.
  const std::string description = db->Describe();
  std::unique_ptr<SqliteCheckpointer> checkpointer;
  if (db->GetDialect() == Database::Dialect::Sqlite) {
    // Cuts off the scheme: "sqlite:/data/server.db" becomes "/data/server.db". Being declared
    // before the writer, the checkpointer is also destroyed after it.
    checkpointer =
        std::make_unique<SqliteCheckpointer>(options_.databaseUrl.substr(std::string("sqlite:").size()));
  }
  std::vector<std::unique_ptr<Database>> connections;
  // SQLite allows one writer at a time, so more connections would only wait for each other. On
  // PostgreSQL the one already open counts: 32 means opening 31 more.
  const int count = db->GetDialect() == Database::Dialect::Postgres ? options_.dbConnections : 1;
  connections.push_back(std::move(db));
  while (static_cast<int>(connections.size()) < count) {
    auto more = Database::Open(options_.databaseUrl, error);
    if (!more) {
      std::fprintf(stderr, "error: database: %s\n", error.c_str());
      return 2;
    }
    connections.push_back(std::move(more));
  }
  // The admin API gets a connection of its own, apart from those the writer owns.
  auto reader = Database::Open(options_.databaseUrl, error);
  if (!reader) {
    std::fprintf(stderr, "error: database: %s\n", error.c_str());
    return 2;
  }
  // The routes below capture these objects by reference. They are declared before http so that
  // they are destroyed after it.
  BatchWriter writer(std::move(connections), static_cast<size_t>(options_.maxBatch));
  TrackerApi tracker(writer, TrackerApi::Options{options_.testReceiptPrefix});
  AdminApi admin(writer, options_.adminToken, std::move(reader));
  RateLimiter limiter(options_.rateLimit, options_.rateBurst);
  AccessLog accessLog(options_.accessLog);
  StaticSite site(options_.siteDir);
  if (!options_.siteDir.empty() && !std::filesystem::is_directory(options_.siteDir)) {
    std::fprintf(stderr, "error: --site %s is not a folder\n", options_.siteDir.c_str());
    return 2;
  }

  std::unique_ptr<httplib::Server> http;
  if (tls) {
    auto secure = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
    // The constructor does not throw when a certificate or key fails to load; is_valid is the only
    // sign.
    if (!secure->is_valid()) {
      std::fprintf(stderr, "error: cannot load the TLS certificate %s with the key %s\n",
                   options_.tlsCert.c_str(), options_.tlsKey.c_str());
      return 2;
    }
    http = std::move(secure);
  } else {
    http = std::make_unique<httplib::Server>();
  }

  const int threads = options_.threads;
  // The HTTP layer owns and deletes the pool. A worker stays with its connection while it is kept
  // alive, so this number limits the connections served at once.
  http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http->set_tcp_nodelay(true);
  // The HTTP layer's default also sets SO_REUSEPORT, which lets a second service bind a busy port and take
  // half of its connections; a busy port must be an error.
  http->set_socket_options([](int sock) {
    int yes = 1;
    // Lets a restarted service bind its port while old connections are still in TIME_WAIT.
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // A busy client can keep its connection practically without end; an idle one gives its worker
  // back after the five seconds set next.
  http->set_keep_alive_max_count(100000);
  http->set_keep_alive_timeout(5);
  http->set_read_timeout(options_.readTimeoutSeconds, 0);
  http->set_write_timeout(5, 0);
  http->set_payload_max_length(kMaxRequestBody);

  const auto& origins = options_.corsOrigins;
  http->set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    // Must run before the erase below, which removes the header that the site's route needs later.
    // Starting the clock here also gives refused requests a time in the log.
    tlsRequest = RequestContext{std::chrono::steady_clock::now(), 0, req.get_header_value("Accept-Encoding")};
    // Answers are never compressed on the fly: API answers are small, and the site's files are compressed
    // at build time (the HTTP layer would compress those a second time).
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    // Health checks are never rate-limited. Unhandled means that normal routing goes on.
    if (req.path == "/healthz" || limiter.Allow(req.remote_addr))
      return httplib::Server::HandlerResponse::Unhandled;
    // Without these headers a browser would hide the 429 from the web game.
    SetCors(origins, req, res);
    res.set_header("Retry-After", "1");
    Send(res, Reply::Error(Reply::kTransient, Reply::Judged::ByStatus, "too many requests"));
    // Has to follow Send, which sets the status from the reply.
    res.status = 429;
    return httplib::Server::HandlerResponse::Handled;
  });
  // Errors the HTTP layer produces by itself (a body over the limit, a malformed request) also get an
  // envelope.
  http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // This handler also runs for error answers made by the routes; those already have a body and
    // are left alone.
    if (!res.body.empty()) return;
    const int code = res.status == 413   ? Reply::kTooLarge
                     : res.status == 404 ? Reply::kNotFound
                                         : Reply::kBadRequest;
    nlohmann::json body = {{"ServerReturnCode", code}, {"message", "HTTP " + std::to_string(res.status)}};
    res.set_content(body.dump(), "application/json");
  });
  http->set_logger([&](const httplib::Request& req, const httplib::Response& res) {
    const auto start = tlsRequest.start;
    // A request that fails to parse never reaches the pre-routing step, so it has no start time.
    const double ms =
        start == std::chrono::steady_clock::time_point{}
            ? 0.0
            : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    accessLog.Write(req.remote_addr, req.method, req.path, res.status, ms, tlsRequest.playerId);
    // Keeps the next request on this thread from inheriting the time or player of this one.
    tlsRequest = RequestContext{};
  });

  // Registered before the catch-all GET because routes are tried in order of registration.
  http->Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"status":"ok"})", "application/json");
  });

  const std::string base = options_.basePath;
  // The body is read here rather than by the HTTP layer, which would refuse form bodies over 8 KiB and parse
  // them leniently; the limit of kMaxRequestBody still applies.
  http->Post(".*", [&](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) {
    std::string body;
    // Returning false makes the HTTP layer stop reading. A body of exactly kMaxRequestBody bytes
    // still fits.
    const bool complete = reader([&](const char* data, size_t length) {
      if (body.size() + length > kMaxRequestBody) return false;
      body.append(data, length);
      return true;
    });
    const bool isAdmin = req.path.rfind("/admin/", 0) == 0;
    // The character after the base must be a slash: with "/tracker", the path "/tracker/x" gives
    // the endpoint "/x", while "/trackerx" and "/tracker" itself are unknown.
    const bool underBase = req.path.size() > base.size() && req.path.compare(0, base.size(), base) == 0 &&
                           req.path[base.size()] == '/';
    const std::string endpoint = underBase ? req.path.substr(base.size()) : "";
    // Admin answers from this route carry no CORS headers, so a browser does not show them to
    // pages of other origins.
    if (!isAdmin) SetCors(origins, req, res);
    if (!complete) {
      // Part of the body may still be unread, so the client is told not to reuse the connection.
      res.set_header("Connection", "close");
      const bool tooLarge = body.size() >= kMaxRequestBody || res.status == 413;
      Send(res, Reply::Error(tooLarge ? Reply::kTooLarge : Reply::kBadRequest, TrackerApi::JudgedBy(endpoint),
                             tooLarge ? "body too large" : "incomplete body"));
      return;
    }
    if (isAdmin) {
      SendAdmin(res, admin.Handle("POST", req.path, body, req.get_header_value("Authorization")));
      return;
    }
    if (!underBase) {
      Send(res, Reply::Error(Reply::kNotFound, Reply::Judged::ByStatus, "unknown endpoint"));
      return;
    }
    const std::string type = req.get_header_value("Content-Type");
    // A missing type is accepted, and the prefix test lets parameters such as "; charset=UTF-8"
    // through.
    if (!type.empty() && type.rfind("application/x-www-form-urlencoded", 0) != 0) {
      Send(res, Reply::Error(Reply::kBadRequest, TrackerApi::JudgedBy(endpoint),
                             "the body must be application/x-www-form-urlencoded"));
      return;
    }
    Send(res, tracker.Handle(endpoint, body));
  });
  http->Put("/admin/.*", [&](const httplib::Request& req, httplib::Response& res) {
    SendAdmin(res, admin.Handle("PUT", req.path, req.body, req.get_header_value("Authorization")));
  });
  http->Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    // The dashboard's page holds no data and is served to anyone; what it shows comes from the admin API,
    // which it calls with the token the person types in.
    if (req.path == "/admin" || req.path == "/admin/") {
      res.set_redirect("/admin/dashboard");
      return;
    }
    // Must come before the test for "/admin/" below, which would otherwise send the dashboard's
    // own paths to the admin API.
    if (const auto* page = DashboardPage::Find(req.path)) {
      res.set_header("Content-Security-Policy", DashboardPage::ContentSecurityPolicy());
      res.set_header("X-Content-Type-Options", "nosniff");
      res.set_header("Referrer-Policy", "no-referrer");
      res.set_header("Cache-Control", "no-cache");
      res.set_content(page->body, page->contentType);
      return;
    }
    if (req.path.rfind("/admin/", 0) == 0) {
      SendAdmin(res, admin.Handle("GET", req.path, req.body, req.get_header_value("Authorization")));
      return;
    }
    const auto file = site.Find(req.path, tlsRequest.acceptEncoding);
    if (!file) {
      Send(res, Reply::Error(Reply::kNotFound, Reply::Judged::ByStatus, "not found"));
      return;
    }
    if (!file->encoding.empty()) res.set_header("Content-Encoding", file->encoding);
    // Sent with uncompressed files too, so a cache does not give one client the encoding chosen
    // for another.
    res.set_header("Vary", "Accept-Encoding");
    res.set_content(file->body, file->contentType.c_str());
  });
  // The web game's requests are simple POSTs; a preflight is answered all the same for other callers.
  http->Options(".*", [&](const httplib::Request& req, httplib::Response& res) {
    SetCors(origins, req, res);
    res.set_header("Access-Control-Allow-Methods", "POST, GET, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
    res.status = 204;
  });

  int port = options_.port;
  // With port 0 the system picks the port, and the variable takes the real number for the messages
  // below.
  const bool bound = port == 0 ? (port = http->bind_to_any_port(options_.host)) > 0
                               : http->bind_to_port(options_.host, port);
  if (!bound) {
    std::fprintf(stderr,
                 "error: cannot listen on %s:%d (the port is busy or the address is not this machine's)\n",
                 options_.host.c_str(), options_.port);
    writer.Stop();
    return 2;
  }
  {
    std::lock_guard lock(mutex_);
    // Published only once bound; from here on Stop can reach the server.
    http_ = http.get();
  }
  std::printf("brakkor-server: listening on %s://%s:%d%s with %s\n", tls ? "https" : "http",
              options_.host.c_str(), port, base.c_str(), description.c_str());
  // Standard output is buffered when it goes to a pipe or file, so a process waiting for this line
  // would not see it yet.
  std::fflush(stdout);
  if (games == 0) {
    std::printf(
        "brakkor-server: no games yet; add one with\n"
        "  curl -X POST %s://%s:%d/admin/games -H \"Authorization: Bearer $BRAKKOR_ADMIN_TOKEN\" "
        "-d '{\"gameId\": 42, \"secretKey\": \"...\"}'\n",
        tls ? "https" : "http", options_.host.c_str(), port);
  }
  if (admin.Enabled() && options_.adminToken.size() < 16) {
    std::printf("brakkor-server: warning: the admin token is short; use at least 16 random characters\n");
  }
  if (!admin.Enabled()) {
    std::printf(
        "brakkor-server: the admin API is closed: set BRAKKOR_ADMIN_TOKEN or give --admin-token-file\n");
  }
  std::fflush(stdout);

  // Covers a Stop that came before the server was published. Otherwise this call blocks until the
  // server is stopped.
  if (!stopRequested_) http->listen_after_bind();
  {
    // Cleared under the lock before http is destroyed, so a late Stop finds null and returns.
    std::lock_guard lock(mutex_);
    http_ = nullptr;
  }
  // The listener has returned after its workers finished their requests; commit whatever is left.
  writer.Stop();
  std::printf("brakkor-server: stopped\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace Server
