#include "engine/core/Application.h"

#include "engine/core/Context.h"

namespace Engine {

void Application::Quit() {
  if (Context* context = Context::Current()) context->RequestQuit();
}

bool Application::IsQuitting() {
  Context* context = Context::Current();
  return context != nullptr && context->QuitRequested();
}

}  // namespace Engine
