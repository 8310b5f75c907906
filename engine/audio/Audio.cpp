/*
 * Keeps the registered clips and the bound output, and routes plays by name from one to the other.
 * Each entry point goes through State(), which picks the current context's slot or, with no
 * context, a process-wide fallback. Clips can therefore be registered before an output is bound,
 * but only plays made while one is bound in the same context are heard.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"

namespace Engine {
namespace {

// A game has a handful of clips: a list searched by name is all they need (and small on the web).
struct AudioState {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  // Names already logged as missing, so a sound requested every frame does not flood the log.
  std::vector<std::string> reportedMissing;
  AudioOutput* output = nullptr;

  // The result points into the clips vector, so it holds only until the next Register.
  const std::shared_ptr<const AudioClip>* Find(std::string_view name) const {
    for (const auto& clip : clips)
      if (clip->Name() == name) return &clip;
    return nullptr;
  }
};

AudioState& NoContextState() {
  static AudioState state;
  return state;
}

AudioState& State() {
  Context* context = Context::Current();
  return context ? context->Slot<AudioState>() : NoContextState();
}

// Puts the fallback state back to empty, dropping its clips, its missing names and its output
// pointer.
const StaticFacades::Registrar audioRegistrar("Engine::Audio", [] { NoContextState() = AudioState{}; });

}  // namespace

void Audio::Register(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  AudioState& state = State();
  for (auto& known : state.clips) {
    if (known->Name() == clip->Name()) {
      known = std::move(clip);
      return;
    }
  }
  state.clips.push_back(std::move(clip));
}

std::shared_ptr<const AudioClip> Audio::Find(std::string_view name) {
  const auto* found = State().Find(name);
  return found ? *found : nullptr;
}

void Audio::Play(std::string_view name, float gain) {
  AudioState& state = State();
  const auto* found = state.Find(name);
  if (!found) {
    if (std::find(state.reportedMissing.begin(), state.reportedMissing.end(), name) ==
        state.reportedMissing.end()) {
      state.reportedMissing.emplace_back(name);
      Debug::Log("Audio: no clip named \"" + std::string(name) + "\"; it is not played");
    }
    return;
  }
  if (!state.output) return;
  // std::clamp would let a NaN through, so a non-finite gain is turned into 0; that includes
  // positive infinity, which does not become 1.
  state.output->Play(*found, std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f);
}

void Audio::Bind(AudioOutput* output) {
  State().output = output;
  // AudioListener forwards only changes of volume, so a newly bound output has to be given the
  // present one here.
  if (output) output->SetVolume(AudioListener::Volume());
}

AudioOutput* Audio::Output() {
  return State().output;
}

}  // namespace Engine
