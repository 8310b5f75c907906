#include "engine/platform/native/SpawnUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log/Debug.h"

extern char** environ;

namespace Engine {

SpawnUrlOpener::~SpawnUrlOpener() {
  // An opener may stay with the browser it started: never hold the game's exit for it.
  Reap();
}

bool SpawnUrlOpener::OpenUrl(const std::string& url) {
  Reap();
  // "--" is not understood by every opener; the address cannot start with '-' anyway (UrlOpener
  // hands on https and mailto addresses only).
  std::string program = _program;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Debug::LogError("SpawnUrlOpener: could not start " + program + ": " + std::strerror(error));
    return false;
  }
  _children.push_back(pid);
  return true;
}

void SpawnUrlOpener::Reap() {
  _children.erase(std::remove_if(_children.begin(), _children.end(),
                                 [](pid_t pid) {
                                   int status = 0;
                                   pid_t done = 0;
                                   do {
                                     done = waitpid(pid, &status, WNOHANG);
                                   } while (done < 0 && errno == EINTR);
                                   return done != 0;  // finished, or not ours to wait for
                                 }),
                  _children.end());
}

}  // namespace Engine
