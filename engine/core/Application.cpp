/*
 * Looks up the current context on every call, so switching contexts switches the state seen here.
 * Without one, Quit does nothing and IsQuitting is false.
 */
#include "engine/core/Application.h"

#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"

namespace Engine {
namespace {

// Built on first use, so it is ready even for calls made during static initialisation.
ApplicationState& NoContextState() {
  static ApplicationState state;
  return state;
}

const StaticFacades::Registrar applicationRegistrar("Engine::Application",
                                                    [] { NoContextState() = ApplicationState(); });

}  // namespace

ApplicationState& Application::State() {
  Context* context = Context::Current();
  return context ? context->App() : NoContextState();
}

void Application::Quit() {
  if (Context* context = Context::Current()) context->RequestQuit();
}

bool Application::IsQuitting() {
  Context* context = Context::Current();
  return context != nullptr && context->QuitRequested();
}

}  // namespace Engine
