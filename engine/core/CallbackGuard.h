#pragma once

#include <exception>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Engine {

// Runs a callback the engine makes on a behaviour (lifecycle, physics messages): an exception it
// throws is logged as "exception in Type.What of 'name': message" and the frame goes on.
class CallbackGuard {
 public:
  template <class F>
  static void Run(Behaviour& behaviour, const char* what, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      Report(behaviour, what, e.what());
    } catch (...) {
      Report(behaviour, what, nullptr);
    }
  }

 private:
  // A null message: the exception was not a std::exception.
  static void Report(const Behaviour& behaviour, const char* what, const char* message);
};

}  // namespace Engine
