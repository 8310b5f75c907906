#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/device/UrlOpenerProvider.h"

namespace Engine {

// Opens addresses on the desktop with the desktop's own opener (xdg-open), started directly with
// the address as its one argument: no shell ever reads the address. Finished openers are reaped on
// the next open.
class SpawnUrlOpener : public UrlOpenerProvider {
 public:
  static constexpr const char* DefaultProgram = "xdg-open";

  explicit SpawnUrlOpener(std::string program = DefaultProgram) : _program(std::move(program)) {}
  ~SpawnUrlOpener() override;
  SpawnUrlOpener(const SpawnUrlOpener&) = delete;
  SpawnUrlOpener& operator=(const SpawnUrlOpener&) = delete;

  bool OpenUrl(const std::string& url) override;

 private:
  void Reap();

  std::string _program;
  std::vector<pid_t> _children;
};

}  // namespace Engine
