#pragma once

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFakes.h"

namespace Engine::TweenTestSupport {

// A tweened float with an optional life, counting what reaches it.
struct Prop : FakeLife {
  float value = 0.0f;
  int writes = 0;
  int callbacks = 0;
};

// A manager of its own and linear float tweens on props, run at 0.1 s a frame.
class FloatTweenFixture : public ::testing::Test {
 protected:
  Tween Make(Prop& prop, float end, float duration) {
    return manager
        .To<float>([&prop] { return prop.value; },
                   [&prop](float v) {
                     prop.value = v;
                     ++prop.writes;
                   },
                   end, duration)
        .SetEase(Ease::Linear);
  }
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) manager.Update(dt, dt);
  }

  TweenManager manager;
};

}  // namespace Engine::TweenTestSupport
