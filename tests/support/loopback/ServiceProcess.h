#pragma once

#include <sys/types.h>
#include <string>
#include <utility>

namespace TestSupport {

// The real backend service for the client tests: started on 127.0.0.1 and a free port, on SQLite in
// the given folder, with an admin token of its own; stopped (SIGTERM, then SIGKILL) when destroyed.
class ServiceProcess {
 public:
  ServiceProcess(std::string program, std::string folder);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // False, with the reason in Error(), when the service did not become ready.
  bool Ready() const { return _ready; }
  const std::string& Error() const { return _error; }
  int Port() const { return _port; }
  // "http://127.0.0.1:PORT/tracker"
  std::string TrackerUrl() const;

  // Registers a game through the admin API; `extraJson` are more members of the request object
  // (",\"settings\":{...}"). The status of the answer (201 when made).
  int CreateGame(int gameId, const std::string& secretKey, const std::string& extraJson = "");

  // An admin API GET (path from "/admin/"): the status and the body, 0 and "" without an answer.
  std::pair<int, std::string> AdminGet(const std::string& path);

  // Kills the service at once (no graceful stop), as a crash would.
  void Kill();

 private:
  pid_t _pid = -1;
  int _port = 0;
  bool _ready = false;
  std::string _error;
  std::string _token;
};

}  // namespace TestSupport
