/*
 * Appends tracks to a clip in call order and returns it for chaining.
 */
#include "engine/anim/AnimationClip.h"

namespace Engine {

AnimationClip& AnimationClip::AddTrack(std::string path, ClipProperty property, Vector3Curve curve) {
  _tracks.push_back(ClipTrack{std::move(path), property, std::move(curve)});
  return *this;
}

}  // namespace Engine
