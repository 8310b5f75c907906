#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"

namespace Engine {
namespace {

struct AudioState {
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  std::set<std::string, std::less<>> reportedMissing;
  AudioOutput* output = nullptr;
};

AudioState& NoContextState() {
  static AudioState state;
  return state;
}

AudioState& State() {
  Context* context = Context::Current();
  return context ? context->Slot<AudioState>() : NoContextState();
}

const StaticFacades::Registrar registrar("Engine::Audio", [] { NoContextState() = AudioState{}; });

}  // namespace

void Audio::Register(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  const std::string name = clip->Name();
  State().clips[name] = std::move(clip);
}

std::shared_ptr<const AudioClip> Audio::Find(std::string_view name) {
  AudioState& state = State();
  auto found = state.clips.find(name);
  return found == state.clips.end() ? nullptr : found->second;
}

void Audio::Play(std::string_view name, float gain) {
  AudioState& state = State();
  auto found = state.clips.find(name);
  if (found == state.clips.end()) {
    if (state.reportedMissing.insert(std::string(name)).second)
      Debug::LogWarning("Audio: no clip named \"" + std::string(name) + "\"");
    return;
  }
  if (!state.output) return;
  state.output->Play(found->second, std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f);
}

void Audio::Bind(AudioOutput* output) {
  State().output = output;
  if (output) output->SetVolume(AudioListener::Volume());
}

AudioOutput* Audio::Output() {
  return State().output;
}

}  // namespace Engine
