/*
 * Holds the global volume per context, with a process-wide fallback when none is current, and
 * passes each change on to the output bound in Audio.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"

namespace Engine {
namespace {

struct ListenerState {
  float volume = AudioListener::DefaultVolume;
};

ListenerState& NoContextListener() {
  static ListenerState state;
  return state;
}

ListenerState& CurrentListener() {
  Context* context = Context::Current();
  return context ? context->Slot<ListenerState>() : NoContextListener();
}

const StaticFacades::Registrar audioListenerRegistrar("Engine::AudioListener", [] {
  NoContextListener().volume = AudioListener::DefaultVolume;
});

}  // namespace

void AudioListener::SetVolume(float volume) {
  // NaN must be caught before the clamp, which would return it unchanged. Infinities need no
  // check, as they clamp to 0 or 1.
  if (std::isnan(volume)) {
    Debug::LogError("AudioListener: refused a NaN volume");
    return;
  }
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  ListenerState& state = CurrentListener();
  // Compares after clamping, so going from 1 to 1.5 counts as no change and the output is not
  // called.
  if (clamped == state.volume) return;
  state.volume = clamped;
  if (AudioOutput* output = Audio::Output()) output->SetVolume(clamped);
}

float AudioListener::Volume() {
  return CurrentListener().volume;
}

}  // namespace Engine
