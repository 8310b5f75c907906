// Drives brakkor-server with wrk on loopback: initialize for new and for returning devices, progress
// reports and session data, beside a trivial handler that does one single-row insert per request in its
// own transaction (the naive ceiling of this stack). Prints req/s, p50, p99 and the ratio to the ceiling,
// on SQLite and, when a PostgreSQL cluster can be started, on PostgreSQL.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/DbError.h"

namespace {

namespace fs = std::filesystem;

// Passed to the server through its environment and sent back as the Bearer token in Measure, so
// both uses must stay equal.
constexpr const char* kToken = "bench-admin-token-0123456789";
// Registered for game 42 in Measure and repeated in every body through kCommon.
constexpr const char* kSecret = "bench-secret";

// The load of one wrk run. The time is per case: five cases at 5 s make about 25 s of load for
// each database.
struct Settings {
  int seconds = 5;
  int connections = 64;
  int threads = 4;
  bool postgres = true;
};

// Figures of one case, latencies in milliseconds. A zero means that the value was not found in
// wrk's output.
struct Result {
  std::string name;
  double rps = 0;
  double p50 = 0;
  double p99 = 0;
};

// Collects the command's standard output until it closes. The exit status is dropped and a failed
// popen gives an empty string, so callers judge by the text alone.
std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// wrk picks the unit by magnitude: 850 us becomes 0.85, 1.2 s becomes 1200, and ms passes through.
double Milliseconds(const std::string& value, const std::string& unit) {
  const double v = std::stod(value);
  if (unit == "us") return v / 1000.0;
  if (unit == "s") return v * 1000.0;
  return v;
}

// Runs wrk with a Lua script and reads its throughput and latency percentiles.
Result Wrk(const std::string& name, int port, const std::string& script, const Settings& settings,
           const fs::path& dir) {
  // Case names contain spaces, commas and parentheses, which the shell would split or interpret in
  // the unquoted path; a hash has only digits.
  const fs::path file = dir / (std::to_string(std::hash<std::string>{}(name)) + ".lua");
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before wrk reads it.
  std::ofstream(file) << script;
  // With the defaults this gives "wrk --latency -t4 -c64 -d5s -s ...". The redirection at the end
  // brings wrk's own errors into the captured text, which is printed when a run fails.
  const std::string command = "wrk --latency -t" + std::to_string(settings.threads) + " -c" +
                              std::to_string(settings.connections) + " -d" +
                              std::to_string(settings.seconds) + "s -s " + file.string() +
                              " http://127.0.0.1:" + std::to_string(port) + " 2>&1";
  const std::string out = Run(command);
  Result result{name};
  std::smatch m;
  if (std::regex_search(out, m, std::regex(R"(Requests/sec:\s+([0-9.]+))"))) result.rps = std::stod(m[1]);
  // These percentile lines appear only because of --latency. "50%  1.20ms" is split into 1.20 and
  // ms.
  if (std::regex_search(out, m, std::regex(R"(50%\s+([0-9.]+)(us|ms|s))")))
    result.p50 = Milliseconds(m[1], m[2]);
  if (std::regex_search(out, m, std::regex(R"(99%\s+([0-9.]+)(us|ms|s))")))
    result.p99 = Milliseconds(m[1], m[2]);
  // Error answers count towards req/s too, so a fast failing handler would look good without this
  // message.
  if (std::regex_search(out, m, std::regex(R"(Non-2xx or 3xx responses:\s+(\d+))"))) {
    std::fprintf(stderr, "bench: %s: %s non-2xx answers\n", name.c_str(), m[1].str().c_str());
  }
  if (result.rps == 0) std::fprintf(stderr, "bench: wrk failed for %s:\n%s\n", name.c_str(), out.c_str());
  return result;
}

// A Lua script whose requests carry a body made per request: `make` is Lua code returning the body, with
// `n` a per-thread counter and `tid` the thread's number.
std::string Script(const std::string& path, const std::string& prelude, const std::string& make) {
  // wrk calls setup once per thread in one shared Lua state, which numbers the threads 0, 1, 2 and
  // so on. The rest of the script is loaded separately by each thread, so n is private to it and
  // the prelude runs once per thread instead of once per request.
  return "local threads = 0\n"
         "function setup(thread) thread:set('tid', threads); threads = threads + 1 end\n"
         "local n = 0\n" +
         prelude +
         "\nrequest = function()\n"
         "  n = n + 1\n"
         "  local body = " +
         make + "\n  return wrk.format('POST', '" + path +
         "', {['Content-Type'] = 'application/x-www-form-urlencoded'}, body)\nend\n";
}

const std::string kCommon = "clientApiVersion=1.2&secretKey=" + std::string(kSecret) + "&gameId=42";
const std::string kDevice =
    "&userAge=1&lang=English&deviceModel=Pixel+7&deviceOs=Android+14&clientVersion=1.12";

// Returns Lua source, not a finished body: the quoted text is closed around the device expression,
// so wrk evaluates that expression for each request.
std::string InitBody(const std::string& deviceExpression) {
  return "'" + kCommon + "&platform=2&environment=3&deviceId=' .. " + deviceExpression + " .. '" + kDevice +
         "'";
}

// Owns one server child process. The system chooses the port, and the constructor learns it by
// reading the child's log; Port() still being 0 afterwards means that no port was announced within
// 30 seconds.
class ServiceProcess {
 public:
  ServiceProcess(const std::string& url, const fs::path& log) {
    std::fflush(nullptr);  // or the child would print what is still buffered here
    pid_ = fork();
    if (pid_ == 0) {
      freopen(log.c_str(), "w", stdout);
      // Appending keeps this second open from truncating the file that stdout has just been
      // pointed at.
      freopen(log.c_str(), "a", stderr);
      // Set after the fork, so the bench's own environment stays unchanged.
      setenv("BRAKKOR_ADMIN_TOKEN", kToken, 1);
      execl(BRAKKOR_SERVER_PATH, BRAKKOR_SERVER_PATH, "--listen", "127.0.0.1:0", "--db", url.c_str(),
            "--rate-limit", "0", "--no-access-log", "--threads", "256", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit skips the exit handlers and stream flushing that
      // belong to the parent.
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && port_ == 0) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      std::smatch m;
      const std::string s = text.str();
      if (std::regex_search(s, m, std::regex(R"(listening on http://[^:]+:(\d+))"))) port_ = std::stoi(m[1]);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Waiting after the signal reaps the child and ensures that it has ended before the caller stops
  // the cluster or deletes the files.
  ~ServiceProcess() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// The naive ceiling: a handler on the same HTTP stack that inserts one row in its own transaction.
class NaiveServer {
 public:
  // Creates the table and the route, then binds before the thread starts, so Port() is valid as
  // soon as the constructor returns. Throws if the database can't be opened.
  explicit NaiveServer(const std::string& url) : url_(url) {
    std::string error;
    auto db = Server::Database::Open(url, error);
    if (!db) throw std::runtime_error(error);
    db->Execute("CREATE TABLE IF NOT EXISTS naive (device TEXT NOT NULL, created_at BIGINT NOT NULL)");
    sqlite_ = db->GetDialect() == Server::Database::Dialect::Sqlite;
    // Only SQLite keeps this connection. Otherwise it closes at the end of the constructor and
    // each worker thread opens its own in Insert.
    if (sqlite_) shared_ = std::move(db);
    // The same thread count as the service gets. httplib keeps a worker busy for as long as a
    // connection stays open, so the pool must cover wrk's connections.
    server_.new_task_queue = [] { return new httplib::ThreadPool(256); };
    server_.set_tcp_nodelay(true);
    // httplib closes a connection after this many requests; a low limit would mix reconnects into
    // the measured time.
    server_.set_keep_alive_max_count(100000);
    server_.Post("/naive", [this](const httplib::Request& req, httplib::Response& res) {
      try {
        Insert(req.body);
        res.set_content(R"({"ServerReturnCode":0})", "application/json");
      } catch (const std::exception& e) {
        // wrk counts this among the non-2xx answers, which Wrk reports.
        res.status = 503;
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~NaiveServer() {
    // Makes listen_after_bind return; without it the join below would wait forever.
    server_.stop();
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  // Stores at most the first 64 bytes of the body; "device=0-1" fits whole. The timestamp is a
  // constant because only the cost of the insert matters.
  void Insert(const std::string& body) {
    const std::vector<Server::SqlValue> params = {body.substr(0, 64), int64_t{1}};
    if (sqlite_) {
      // One SQLite connection: its writes are serialised anyway.
      std::lock_guard lock(mutex_);
      shared_->Begin();
      shared_->Query("INSERT INTO naive (device, created_at) VALUES ($1, $2)", params);
      shared_->Execute("COMMIT");
      return;
    }
    // One connection per worker thread, opened on its first request and reused afterwards, so
    // inserts can run in parallel. If opening fails it stays empty and the thread's next request
    // tries again.
    thread_local std::unique_ptr<Server::Database> own;
    if (!own) {
      std::string error;
      own = Server::Database::Open(url_, error);
      if (!own) throw std::runtime_error(error);
    }
    own->Begin();
    own->Query("INSERT INTO naive (device, created_at) VALUES ($1, $2)", params);
    own->Execute("COMMIT");
  }

  std::string url_;
  bool sqlite_ = true;
  // Set only for SQLite, where mutex_ guards each whole transaction on it.
  std::unique_ptr<Server::Database> shared_;
  std::mutex mutex_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Initializes devices prefix0 to prefix(count-1) one after another and collects their player ids.
// Failed requests and answers without an id are skipped, so the result can be shorter than count.
std::vector<int64_t> MakePlayers(int port, int count, const std::string& prefix) {
  httplib::Client client("127.0.0.1", port);
  std::vector<int64_t> ids;
  for (int i = 0; i < count; ++i) {
    auto res =
        client.Post("/tracker/initialize",
                    kCommon + "&platform=2&environment=3&deviceId=" + prefix + std::to_string(i) + kDevice,
                    "application/x-www-form-urlencoded");
    if (!res) continue;
    const std::regex id(R"("playerId":(\d+))");
    std::smatch m;
    if (std::regex_search(res->body, m, id)) ids.push_back(std::stoll(m[1]));
  }
  return ids;
}

// Runs the five cases against one database. The game must be registered before the players are
// made, and the players before the cases that use them. The ceiling has to be the first result,
// since Print divides by it. If the service doesn't start, the result is empty and Print shows
// nothing.
std::vector<Result> Measure(const std::string& label, const std::string& url, const std::string& naiveUrl,
                            const Settings& settings, const fs::path& dir) {
  std::vector<Result> results;
  ServiceProcess service(url, dir / (label + "-server.log"));
  if (service.Port() == 0) {
    std::fprintf(stderr, "bench: the service did not start on %s\n", label.c_str());
    return results;
  }
  httplib::Client admin("127.0.0.1", service.Port());
  admin.Post("/admin/games", {{"Authorization", std::string("Bearer ") + kToken}},
             R"({"gameId": 42, "secretKey": ")" + std::string(kSecret) + R"("})", "application/json");
  // The count and prefix must match the returning case below, which draws from returning-0 to
  // returning-999.
  const auto players = MakePlayers(service.Port(), 1000, "returning-");
  std::string idList = "local ids = {";
  // As strings: Lua prints large numbers in a shortened form.
  for (size_t i = 0; i < players.size(); ++i) idList += (i ? ",'" : "'") + std::to_string(players[i]) + "'";
  idList += "}\n";
  // Goes into the new devices' names and the impression keys, so that they differ between runs.
  const std::string run = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());

  {
    // The block ends this server before the service is measured, so its threads don't compete for
    // the processor.
    NaiveServer naive(naiveUrl);
    results.push_back(Wrk(label + " naive insert (ceiling)", naive.Port(),
                          Script("/naive", "", "'device=' .. tid .. '-' .. n"), settings, dir));
  }
  // Thread 2's third request uses new-<run>-2-3. The dash between thread and counter keeps 1 and
  // 23 apart from 12 and 3.
  results.push_back(Wrk(label + " initialize, new devices", service.Port(),
                        Script("/tracker/initialize", "", InitBody("'new-" + run + "-' .. tid .. '-' .. n")),
                        settings, dir));
  results.push_back(Wrk(label + " initialize, returning", service.Port(),
                        Script("/tracker/initialize", "", InitBody("'returning-' .. math.random(0, 999)")),
                        settings, dir));
  // Lua source evaluated per request; Lua arrays start at 1.
  const std::string pick = "ids[math.random(1, #ids)]";
  // Decoded, the progress value is
  // [{"stepName":"L001","stepCount":1,"stepDuration":42,"status":1}].
  results.push_back(Wrk(label + " progress report", service.Port(),
                        Script("/tracker/updatePlayerProgress", idList,
                               "'" + kCommon + "&playerId=' .. " + pick +
                                   " .. "
                                   "'&progress=%5B%7B%22stepName%22%3A%22L001%22%2C%22stepCount%22%3A1%2C%"
                                   "22stepDuration%22%3A42%2C"
                                   "%22status%22%3A1%7D%5D'"),
                        settings, dir));
  // The body needs the same player twice, as playerId and within the impression key, so an
  // immediately called function draws it once into p.
  results.push_back(Wrk(
      label + " session data", service.Port(),
      Script(
          "/tracker/updateSessionData", idList,
          "(function() local p = " + pick + " return '" + kCommon +
              "&playerId=' .. p .. '&sessionData=%7B%22impressionDataList%22%3A%5B%7B%22k%22%3A%22' .. p .. "
              "'_" +
              run + "' .. tid .. n .. '%22%2C%22d%22%3A30%2C%22i%22%3A%22%7B%7D%22%7D%5D%7D' end)()"),
      settings, dir));
  return results;
}

// The first row is its own ceiling and shows 1.00x; 8000 req/s against 20000 shows 0.40x. A
// ceiling of zero prints 0.00x instead of dividing by it.
void Print(const std::vector<Result>& results) {
  if (results.empty()) return;
  const double ceiling = results.front().rps;
  std::printf("%-42s %10s %9s %9s %11s\n", "case", "req/s", "p50 ms", "p99 ms", "vs ceiling");
  for (const auto& r : results) {
    std::printf("%-42s %10.0f %9.2f %9.2f %10.2fx\n", r.name.c_str(), r.rps, r.p50, r.p99,
                ceiling > 0 ? r.rps / ceiling : 0.0);
  }
  std::printf("\n");
}

}  // namespace

// Exits with 2 for an unknown option or one missing its value, and with 1 when wrk is absent. A
// skipped PostgreSQL part still ends with 0.
int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      settings.seconds = std::atoi(argv[++i]);
    } else if (arg == "--connections" && i + 1 < argc) {
      settings.connections = std::atoi(argv[++i]);
    } else if (arg == "--wrk-threads" && i + 1 < argc) {
      settings.threads = std::atoi(argv[++i]);
    } else if (arg == "--no-postgresql") {
      settings.postgres = false;
    } else {
      std::fprintf(
          stderr,
          "usage: server_bench [--seconds N] [--connections N] [--wrk-threads N] [--no-postgresql]\n");
      return 2;
    }
  }
  if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "bench: wrk is not installed (scripts/setup installs it)\n");
    return 1;
  }
  // The process id keeps the files of simultaneous runs apart.
  const fs::path dir = fs::temp_directory_path() / ("brakkor-server-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::printf("wrk: %d connections, %d threads, %d s per case, loopback\n\n", settings.connections,
              settings.threads, settings.seconds);
  // Service and naive handler get separate databases, so neither writes into the other's file.
  Print(Measure("sqlite", "sqlite:" + (dir / "server.db").string(), "sqlite:" + (dir / "naive.db").string(),
                settings, dir));

  if (settings.postgres) {
    // A cluster with its usual durability (fsync on), unlike the tests' throwaway one.
    const fs::path pg = dir / "pg";
    const std::string start = std::string(BRAKKOR_PG_CLUSTER_SCRIPT) + " start '" + pg.string() + "' durable";
    // The script must both succeed and leave its port file, from which the connection address is
    // built.
    if (std::system(start.c_str()) == 0 && fs::exists(pg / "port")) {
      std::ifstream in(pg / "port");
      std::string port;
      in >> port;
      const std::string base = "postgresql://postgres@127.0.0.1:" + port + "/";
      // Two -c options, because psql runs the statements of a single one as one transaction, and
      // CREATE DATABASE is refused inside a transaction.
      const std::string create =
          "psql -q -h 127.0.0.1 -p " + port +
          " -U postgres -c 'CREATE DATABASE service' -c 'CREATE DATABASE naive' postgres";
      if (std::system(create.c_str()) == 0) {
        Print(Measure("postgresql", base + "service", base + "naive", settings, dir));
      }
      // Runs even if creating the databases failed, and before the cluster's directory is deleted
      // below.
      const std::string stop = std::string(BRAKKOR_PG_CLUSTER_SCRIPT) + " stop '" + pg.string() + "'";
      const int stopped = std::system(stop.c_str());
      (void)stopped;
    } else {
      std::printf("postgresql: no cluster could be started; skipped\n");
    }
  }
  fs::remove_all(dir);
  return 0;
}
