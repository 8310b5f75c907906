/*
 * Forwards vibration pulses to the one output bound by the platform, held as a plain pointer that
 * is not owned here. The switch is separate state, so binding or unbinding an output leaves it as
 * it was.
 */
#include "engine/device/Haptics.h"

#include <algorithm>

#include "engine/device/HapticsOutput.h"

namespace Engine {
namespace {
HapticsOutput* g_output = nullptr;
bool g_enabled = true;
}  // namespace

void Haptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0 || !g_output || !g_enabled) return;
  g_output->Vibrate(std::min(milliseconds, MaxMilliseconds));
}

void Haptics::SetEnabled(bool enabled) {
  g_enabled = enabled;
}

bool Haptics::Enabled() {
  return g_enabled;
}

void Haptics::Bind(HapticsOutput* output) {
  g_output = output;
}

HapticsOutput* Haptics::Bound() {
  return g_output;
}

}  // namespace Engine
