#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The one list of resets of the static facades' process-wide state: the facades of the layers above
// the engine (the profile, the stat store, the coroutine controller, navigation, the backend gate, the
// input, the SDK's) and the static events that keep subscribers from one game to the next. Each
// facade registers its reset once, with a registrar object in its own source file:
//
//   const Engine::StaticFacades::Registrar playerDataRegistrar("PlayerData", [] {
//   PlayerData::ResetStaticState(); });
//
// The registrar is named after its file: the files of a target may be compiled as one (unity builds).
//
// The context runs every reset when the first context of the process is created and when the last one
// is destroyed, so a test or a second game starts clean without a hand-written list (see Context). The
// engine's own state is not here: it lives in the context. Two contexts alive at once share what is
// registered here.
class StaticFacades {
 public:
  using Reset = std::function<void()>;

  struct Registrar {
    Registrar(std::string_view name, Reset reset) { Register(name, std::move(reset)); }
  };

  // Adds a reset under the facade's name; a second registration of the name replaces the first.
  static void Register(std::string_view name, Reset reset);
  // Runs every reset, in registration order. A reset that throws is logged and the others still run.
  // Contexts call this themselves; a test that uses the facades without any context may call it.
  static void ResetAll();
  // The registered names, in registration order.
  static std::vector<std::string> Names();
};

}  // namespace Engine
