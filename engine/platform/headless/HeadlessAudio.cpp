/*
 * Records each play with the gain, the volume and the clock's time and frame at that moment.
 */
#include "engine/platform/headless/HeadlessAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/time/TimeState.h"

namespace Engine {

// A null clip leaves no record. At 100000 entries the oldest 50000 go at once, so the costly shift
// is rare.
void HeadlessAudio::Play(const std::shared_ptr<const AudioClip>& clip, float gain) {
  if (!clip) return;
  if (_plays.size() >= MaxRecorded) _plays.erase(_plays.begin(), _plays.begin() + MaxRecorded / 2);
  _plays.push_back(Played{clip->Name(), gain, _volume, _clock.GameTime(), _clock.FrameCount()});
}

std::vector<std::string> HeadlessAudio::ClipNames() const {
  std::vector<std::string> names;
  names.reserve(_plays.size());
  for (const Played& played : _plays) names.push_back(played.clip);
  return names;
}

}  // namespace Engine
