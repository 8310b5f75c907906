#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/Debug.h"

namespace Fuzz {

// Parsers log what they refuse; at a million inputs a second that is only noise.
inline void SilenceLog() {
  static const bool silenced = [] {
    Engine::Debug::SetSink([](Engine::LogType, std::string_view) {});
    return true;
  }();
  (void)silenced;
}

// A property of the parser that does not hold: a finding like a crash.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace Fuzz
