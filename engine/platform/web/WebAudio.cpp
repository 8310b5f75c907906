/*
 * Feeds the engine's mixer to the page through a script processor node. The node calls the
 * exported brakkor_web_audio_pull for each block, which goes through g_audio to the live WebAudio,
 * whose Pull mixes into _buffer and returns its address. The mixer exists only from the first pull
 * on, so Play before then drops the sound, while SetVolume is remembered for it.
 */
#include "engine/platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace Engine {

namespace {

WebAudio* g_audio = nullptr;

// clang-format off
// One audio context for the page, made and resumed from the first gesture; a processor node pulls
// mono samples from the module. The listeners go once the context runs.
EM_JS(void, brakkor_audio_listen, (), {
  if (Module.brakkorAudio) return;
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return;
  // `frames` and `peak` say what was played (the browser tests read them).
  var audio = { context: null, node: null, frames: 0, peak: 0 };
  Module.brakkorAudio = audio;
  var events = ['touchend', 'mousedown', 'pointerup', 'keydown'];
  function start() {
    try {
      if (!audio.context) {
        audio.context = new AudioContextType();
        audio.node = audio.context.createScriptProcessor(1024, 1, 1);
        audio.node.onaudioprocess = function(e) {
          var out = e.outputBuffer.getChannelData(0);
          var pointer = _brakkor_web_audio_pull(out.length, audio.context.sampleRate | 0);
          // HEAPF32 is indexed in floats, hence the shift by 2: address 4096 is index 1024, and a
          // block of 1024 samples ends before index 2048.
          if (pointer) out.set(HEAPF32.subarray(pointer >> 2, (pointer >> 2) + out.length));
          else out.fill(0);
          audio.frames += out.length;
          for (var i = 0; i < out.length; ++i) audio.peak = Math.max(audio.peak, Math.abs(out[i]));
        };
        audio.node.connect(audio.context.destination);
      }
      if (audio.context.state !== 'running') audio.context.resume();
      // resume() completes later, so the state may still be suspended here; the listeners then
      // stay and a later gesture removes them.
      if (audio.context.state === 'running')
        events.forEach(function(name) { window.removeEventListener(name, start, true); });
    } catch (error) {
      console.warn('audio: ' + error);
    }
  }
  events.forEach(function(name) { window.addEventListener(name, start, true); });
});
// clang-format on

}  // namespace

WebAudio::WebAudio() {
  g_audio = this;
}

WebAudio::~WebAudio() {
  // A newer instance may have taken the pointer over and must keep it.
  if (g_audio == this) g_audio = nullptr;
}

void WebAudio::Listen() {
  brakkor_audio_listen();
}

void WebAudio::Play(const std::shared_ptr<const AudioClip>& clip, float gain) {
  if (_mixer) _mixer->Play(clip, gain);
}

void WebAudio::SetVolume(float volume) {
  _volume = volume;
  if (_mixer) _mixer->SetVolume(volume);
}

float* WebAudio::Pull(int frames, int sampleRate) {
  if (frames <= 0 || frames > 16384) return nullptr;
  // A changed rate replaces the mixer, and the sounds playing in the old one end with it.
  if (!_mixer || _mixer->SampleRate() != sampleRate) {
    AudioMixer::Options options;
    options.sampleRate = sampleRate;
    _mixer = std::make_unique<AudioMixer>(options);
    _mixer->SetVolume(_volume);
  }
  _buffer.resize(static_cast<size_t>(frames));
  _mixer->Mix(_buffer.data(), frames);
  return _buffer.data();
}

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE float* brakkor_web_audio_pull(int frames, int sampleRate) {
  return Engine::g_audio ? Engine::g_audio->Pull(frames, sampleRate) : nullptr;
}
