#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ServerTests {

// The real brakkor-server, started as a child process on a free loopback port. Its stdout and stderr go
// to one log file that tests read (and scan for secrets).
class ServerProcess {
 public:
  static constexpr const char* kAdminToken = "test-admin-token-0123456789";

  // `environment` holds NAME=VALUE entries; the admin token is set unless it names BRAKKOR_ADMIN_TOKEN.
  ServerProcess(std::string databaseUrl, std::vector<std::string> extraArgs = {},
                std::vector<std::string> environment = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the process and waits until it listens. False when it exited or did not listen in time.
  bool Start();
  int Port() const { return port_; }
  // SIGTERM, then waits; returns the exit code (or -signal).
  int Stop();
  // SIGKILL, then waits.
  void Kill();
  bool Running();
  std::string Log() const;
  const std::string& LogPath() const { return logPath_; }

  static std::string BinaryPath();
  // Runs the binary to its end with these arguments; returns the exit code and fills `output`.
  static int RunToEnd(const std::vector<std::string>& args, std::string& output,
                      const std::vector<std::string>& environment = {});

 private:
  int Wait();

  std::string databaseUrl_;
  std::vector<std::string> extraArgs_;
  std::vector<std::string> environment_;
  std::string logPath_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace ServerTests
