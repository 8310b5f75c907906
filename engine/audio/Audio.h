#pragma once

#include <memory>
#include <string_view>

namespace Engine {

class AudioClip;
class AudioOutput;

// What game code plays sounds through: clips registered by name once, then played by name on the
// platform's output at the global volume (AudioListener). Each context has its own clips and output;
// with none bound (or no context) a play is a no-op.
class Audio {
 public:
  // Registers the clip under its name; a second clip of the name replaces the first.
  static void Register(std::shared_ptr<const AudioClip> clip);
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  // Plays the named clip at this gain (clamped to 0..1). An unknown name is logged once (not as a
  // warning: scenes built without the game's sounds, as tests build them, play none) and ignored.
  static void Play(std::string_view name, float gain = 1.0f);

  // The platform binds its output while its context is current (it must outlive the binding);
  // Bind(nullptr) unbinds. Binding hands the output the current volume.
  static void Bind(AudioOutput* output);
  static AudioOutput* Output();
};

}  // namespace Engine
