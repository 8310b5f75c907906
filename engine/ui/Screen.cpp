/*
 * Keeps size and dpi in one state per context, with a static fallback when no context is current.
 * Calls look the state up afresh, so they follow a context switch. Setters validate, ignore
 * unchanged values, store, and raise the event last, so handlers read the new values.
 */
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

// Built on first use, so it does not depend on the order of static initialisation.
ScreenState& NoContextScreen() {
  static ScreenState state;
  return state;
}

ScreenState& CurrentScreen() {
  Context* context = Context::Current();
  return context ? context->Slot<ScreenState>() : NoContextScreen();
}

// Restores the fallback state and drops its subscribers without raising the event.
const StaticFacades::Registrar screenRegistrar("Engine::Screen", [] {
  ScreenState& state = NoContextScreen();
  state.width = Screen::DefaultWidth;
  state.height = Screen::DefaultHeight;
  state.dpi = Screen::DefaultDpi;
  state.changed.Clear();
});

}  // namespace

Event<>& Screen::ChangedEvent::Current() {
  return CurrentScreen().changed;
}

int Screen::Width() {
  return CurrentScreen().width;
}

int Screen::Height() {
  return CurrentScreen().height;
}

float Screen::Dpi() {
  return CurrentScreen().dpi;
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen: refused the resolution " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  ScreenState& state = CurrentScreen();
  if (width == state.width && height == state.height) return;
  state.width = width;
  state.height = height;
  state.changed.Raise();
}

void Screen::SetDpi(float dpi) {
  // NaN compares false with everything and would pass the `<=` test alone.
  if (!std::isfinite(dpi) || dpi <= 0.0f) {
    Debug::LogError("Screen: refused the dpi " + std::to_string(dpi));
    return;
  }
  ScreenState& state = CurrentScreen();
  if (dpi == state.dpi) return;
  state.dpi = dpi;
  state.changed.Raise();
}

void Screen::Reset() {
  ScreenState& state = CurrentScreen();
  // Must be worked out before the fields are overwritten. Subscribers stay, unlike in the
  // registrar above.
  bool changed = state.width != DefaultWidth || state.height != DefaultHeight || state.dpi != DefaultDpi;
  state.width = DefaultWidth;
  state.height = DefaultHeight;
  state.dpi = DefaultDpi;
  if (changed) state.changed.Raise();
}

}  // namespace Engine
