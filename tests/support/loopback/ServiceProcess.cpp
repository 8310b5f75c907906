/*
 * Starts a service program on a free loopback port with a fresh admin token, and waits in the
 * constructor until its health check answers. Failure is not thrown: _ready stays false and _error
 * says why. The admin calls then use the same port and token. _pid is positive while a child may
 * need ending, and the destructor and Kill act only then.
 */
#include "tests/support/loopback/ServiceProcess.h"

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace TestSupport {
namespace {

// Binds to port 0 so that the system picks a port, reads it back and closes the socket, since the
// service has to bind the port itself. Returns 0 on failure.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

std::string RandomToken() {
  std::random_device device;
  std::string token;
  // Each draw picks one of 16 hex digits, so the token has 32 characters, none of which needs
  // escaping in a header or variable.
  for (int i = 0; i < 32; ++i) token.push_back("0123456789abcdef"[device() % 16]);
  return token;
}

}  // namespace

ServiceProcess::ServiceProcess(std::string program, std::string folder) : _token(RandomToken()) {
  _port = FreePort();
  // These strings need names because argv and envp only borrow their pointers; temporaries would
  // be gone before execve.
  const std::string listen = "127.0.0.1:" + std::to_string(_port);
  const std::string db = "sqlite:" + folder + "/brakkor.db";
  const std::string tokenVariable = "BRAKKOR_ADMIN_TOKEN=" + _token;
  // Everything the child needs is made before the fork: only exec runs after it.
  std::vector<char*> argv = {program.data(),
                             const_cast<char*>("--listen"),
                             const_cast<char*>(listen.c_str()),
                             const_cast<char*>("--db"),
                             const_cast<char*>(db.c_str()),
                             const_cast<char*>("--no-access-log"),
                             nullptr};
  std::vector<char*> envp;
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  envp.push_back(const_cast<char*>(tokenVariable.c_str()));
  envp.push_back(nullptr);
  _pid = fork();
  if (_pid == 0) {
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (_pid < 0) {
    _error = "cannot start " + program;
    return;
  }
  httplib::Client client("127.0.0.1", _port);
  // 200000 microseconds, or 0.2 s, so that one stuck attempt does not delay the next look at the
  // child for long.
  client.set_connection_timeout(0, 200000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      // The child is already reaped, so clearing _pid keeps the destructor from signalling a
      // number the system may have reused.
      _pid = -1;
      // This is the raw wait status, not the exit code: an exit with 1 usually shows as 256, and
      // the 127 of a failed exec as 32512.
      _error = program + " ended at start (status " + std::to_string(status) + ")";
      return;
    }
    if (auto answer = client.Get("/healthz"); answer && answer->status == 200) {
      _ready = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // _pid stays set here, so the destructor still ends the silent child.
  _error = program + " did not answer /healthz within 20 s";
}

ServiceProcess::~ServiceProcess() {
  if (_pid <= 0) return;
  kill(_pid, SIGTERM);
  // 500 rounds of 10 ms give the service about 5 seconds to finish after SIGTERM before it is
  // killed.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(_pid, nullptr, WNOHANG) == _pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Kill();
}

void ServiceProcess::Kill() {
  if (_pid <= 0) return;
  kill(_pid, SIGKILL);
  waitpid(_pid, nullptr, 0);
  // Makes a second Kill, or the destructor after one, do nothing.
  _pid = -1;
}

std::string ServiceProcess::TrackerUrl() const {
  return "http://127.0.0.1:" + std::to_string(_port) + "/tracker";
}

int ServiceProcess::CreateGame(int gameId, const std::string& secretKey, const std::string& extraJson) {
  httplib::Client client("127.0.0.1", _port);
  httplib::Headers headers = {{"Authorization", "Bearer " + _token}};
  // `extraJson` goes in just before the closing brace, so it must be empty or begin with a comma,
  // as in ,"name":"x". Neither it nor `secretKey` is escaped, so both must already be valid JSON
  // text.
  const std::string body =
      "{\"gameId\":" + std::to_string(gameId) + ",\"secretKey\":\"" + secretKey + "\"" + extraJson + "}";
  auto answer = client.Post("/admin/games", headers, body, "application/json");
  return answer ? answer->status : 0;
}

std::pair<int, std::string> ServiceProcess::AdminGet(const std::string& path) {
  httplib::Client client("127.0.0.1", _port);
  httplib::Headers headers = {{"Authorization", "Bearer " + _token}};
  auto answer = client.Get(path, headers);
  // Status 0 means that no HTTP answer came, as in CreateGame.
  if (!answer) return {0, ""};
  return {answer->status, answer->body};
}

}  // namespace TestSupport
