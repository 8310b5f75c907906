#include "engine/ui/Screen.h"

#include <cmath>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"

namespace Engine {
namespace {

struct ScreenState {
  int width = Screen::DefaultWidth;
  int height = Screen::DefaultHeight;
  float dpi = Screen::DefaultDpi;
  Event<> changed;
};

ScreenState& NoContextState() {
  static ScreenState state;
  return state;
}

ScreenState& State() {
  Context* context = Context::Current();
  return context ? context->Slot<ScreenState>() : NoContextState();
}

const StaticFacades::Registrar registrar("Engine::Screen", [] {
  ScreenState& state = NoContextState();
  state.width = Screen::DefaultWidth;
  state.height = Screen::DefaultHeight;
  state.dpi = Screen::DefaultDpi;
  state.changed.Clear();
});

}  // namespace

Event<>& Screen::ChangedEvent::Current() {
  return State().changed;
}

int Screen::Width() {
  return State().width;
}

int Screen::Height() {
  return State().height;
}

float Screen::Dpi() {
  return State().dpi;
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen: refused the resolution " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  ScreenState& state = State();
  if (width == state.width && height == state.height) return;
  state.width = width;
  state.height = height;
  state.changed.Raise();
}

void Screen::SetDpi(float dpi) {
  if (!std::isfinite(dpi) || dpi <= 0.0f) {
    Debug::LogError("Screen: refused the dpi " + std::to_string(dpi));
    return;
  }
  ScreenState& state = State();
  if (dpi == state.dpi) return;
  state.dpi = dpi;
  state.changed.Raise();
}

void Screen::Reset() {
  ScreenState& state = State();
  bool changed = state.width != DefaultWidth || state.height != DefaultHeight || state.dpi != DefaultDpi;
  state.width = DefaultWidth;
  state.height = DefaultHeight;
  state.dpi = DefaultDpi;
  if (changed) state.changed.Raise();
}

}  // namespace Engine
