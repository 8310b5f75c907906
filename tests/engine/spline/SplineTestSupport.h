/*
 * Gives the spline tests a context that is current from the start, a way to add placed splines to
 * its scene, and a clock they advance themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplineComputer.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace SplineTest {

// A current context with one spline object ("Arm"), stepped by hand.
class SplineFixture : public ::testing::Test {
 protected:
  SplineFixture() { context.MakeCurrent(); }

  Engine::SplineComputer& MakeSpline(std::initializer_list<Engine::Vector3> points,
                                     Engine::Vector3 position = Engine::Vector3::Zero(),
                                     Engine::Quaternion rotation = Engine::Quaternion::Identity()) {
    // Each call adds another object, so a test can hold several splines at once.
    Engine::GameObject& go = context.scene().CreateGameObject("Arm");
    go.transform().SetPositionAndRotation(position, rotation);
    Engine::SplineComputer& spline = go.AddComponent<Engine::SplineComputer>();
    spline.SetPoints(std::vector<Engine::Vector3>(points));
    return spline;
  }
  void Step(int frames = 1) {
    // The time is kept between calls, so each frame is 1/60 of a second later than the one before.
    for (int i = 0; i < frames; ++i) context.RunFrame(now += 1.0 / 60.0);
  }

  Engine::Context context;
  double now = 0.0;
};

}  // namespace SplineTest
