/*
 * Mixes sound on the caller's thread and queues it to an SDL device. Open starts the subsystem,
 * the device and then the mixer; Pump afterwards keeps the queue filled with what the mixer makes
 * of the clips given to Play. Until Open succeeds, Pump and Play do nothing, while SetVolume still
 * remembers its value for the mixer to come.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log/Debug.h"

namespace Engine {

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
  if (_device) SDL_CloseAudioDevice(_device);
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (_device) return true;
  // The flag stays set when the device fails to open, so a later call retries only the device.
  if (!_subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Debug::LogWarning(std::string("SdlAudio: no audio, the game plays silent: ") + SDL_GetError());
      return false;
    }
    _subsystem = true;
  }
  // The callback stays null, which SDL_QueueAudio requires.
  SDL_AudioSpec wanted{};
  wanted.freq = SampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  SDL_AudioSpec obtained{};
  // SDL converts to what the device takes, so the mixer always works at its own rate and format.
  _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (_device == 0) {
    Debug::LogWarning(std::string("SdlAudio: no audio device, the game plays silent: ") + SDL_GetError());
    return false;
  }
  AudioMixer::Options options;
  options.sampleRate = SampleRate;
  _mixer = std::make_unique<AudioMixer>(options);
  _mixer->SetVolume(_volume);
  // SDL opens a device paused; nothing queued is heard before this.
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void SdlAudio::Pump(float frameSeconds) {
  if (!_device || !_mixer) return;
  const auto queued = static_cast<int>(SDL_GetQueuedAudioSize(_device) / sizeof(float));
  // A frame of 1/60 s gives 0.025, raised to 0.05: 2205 samples, so with 1000 queued 1205 are
  // mixed. A long stall is capped at 0.25 s, or 11025 samples.
  const float seconds = std::clamp(frameSeconds * 1.5f, QueueSeconds, 0.25f);
  const int wanted = static_cast<int>(seconds * static_cast<float>(SampleRate));
  if (queued >= wanted) return;
  const int frames = wanted - queued;
  _buffer.resize(static_cast<size_t>(frames));
  _mixer->Mix(_buffer.data(), frames);
  if (SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(frames * sizeof(float))) != 0)
    Debug::LogWarning(std::string("SdlAudio: ") + SDL_GetError());
}

void SdlAudio::Play(const std::shared_ptr<const AudioClip>& clip, float gain) {
  if (_mixer) _mixer->Play(clip, gain);
}

void SdlAudio::SetVolume(float volume) {
  _volume = volume;
  if (_mixer) _mixer->SetVolume(volume);
}

}  // namespace Engine
