#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerOptions.h"
#include "server/Service.h"

namespace {
const char* Environment(const char* name) {
  return std::getenv(name);
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = Server::ServerOptions::Parse(args, Environment, error);
  if (!options) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(Server::ServerOptions::Usage().c_str(), stdout);
    return 0;
  }

  // Every thread inherits this mask, so the signals reach only the waiting thread below.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Server::Service service(*options);
  std::atomic<bool> finished{false};
  std::thread waiter([&] {
    int received = 0;
    sigwait(&signals, &received);
    if (!finished) {
      std::fprintf(stderr, "brakkor-server: stopping (signal %d)\n", received);
      service.Stop();
    }
  });
  const int code = service.Run();
  finished = true;
  // Wake the waiter when the service ended by itself (it could not start).
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return code;
}
