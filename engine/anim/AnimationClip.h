#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Vector3Curve.h"

namespace Engine {

// What a clip track moves, always relative to the pose the target had when the animator bound it.
enum class ClipProperty {
  Position,  // offset added to the rest local position
  Rotation,  // Euler degrees applied after the rest local rotation
  Scale,     // per-axis factor on the rest local scale (1, 1, 1 leaves it as it is)
};

struct ClipTrack {
  std::string path;  // child of the animator's object by name or "a/b" path; empty: the object itself
  ClipProperty property = ClipProperty::Position;
  Vector3Curve curve;
};

// Procedural motion over a state's normalized time (0 to 1): tracks of keyframed curves. How long
// one pass lasts and whether it loops belong to the state that plays the clip.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name = {}) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  AnimationClip& AddTrack(std::string path, ClipProperty property, Vector3Curve curve);
  const std::vector<ClipTrack>& Tracks() const { return _tracks; }

 private:
  std::string _name;
  std::vector<ClipTrack> _tracks;
};

}  // namespace Engine
