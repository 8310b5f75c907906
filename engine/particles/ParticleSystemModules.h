#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"

namespace Engine {

// The settings records of a particle system, plain data read at each emission and frame. Values
// out of range (negative counts, non-finite numbers) are taken as the nearest sensible value.

// A constant, or a value drawn uniformly between two bounds for each particle.
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;
  ParticleRange(float constant = 0.0f) : min(constant), max(constant) {}  // NOLINT: a constant is a range
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// A constant colour, or one blended at random between two for each particle.
struct ParticleColorRange {
  Color min = Color::White();
  Color max = Color::White();
  ParticleColorRange(Color constant = Color::White()) : min(constant), max(constant) {}  // NOLINT
  ParticleColorRange(Color lo, Color hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace {
  Local,  // particles move with the system's transform
  World,  // particles stay where they were emitted when the system moves
};

// What happens once the system has stopped and its last particle died.
enum class ParticleStopAction { None, Disable, Destroy };

enum class ParticleStopBehavior {
  StopEmitting,          // live particles finish their lives
  StopEmittingAndClear,  // live particles are removed at once
};

struct ParticleMainModule {
  float duration = 5.0f;  // seconds of one emission cycle, at least 0.05
  bool loop = true;
  ParticleRange startLifetime = 5.0f;
  ParticleRange startSpeed = 5.0f;
  ParticleRange startSize = 1.0f;
  ParticleColorRange startColor;
  float gravityModifier = 0.0f;  // times the standard gravity, 9.81 units/s^2 down the world's y
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool playOnAwake = true;  // plays each time the system becomes enabled
  ParticleStopAction stopAction = ParticleStopAction::None;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 30;
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

// Shapes emit from the system's local origin; cones and hemispheres open along local +z.
enum class ParticleShapeType {
  Sphere,      // from inside the ball, moving outward
  Hemisphere,  // the +z half of the sphere
  Cone,        // from a disc of the radius, directions up to the angle off +z (more at the rim)
  Box,         // from inside a box of boxSize, moving along +z
};

struct ParticleShapeModule {
  bool enabled = true;  // disabled: every particle starts at the origin moving along +z
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;  // degrees, 0 to 90
  Vector3 boxSize = Vector3::One();
};

// Size multiplier blended linearly from `start` to `end` over each particle's life.
struct ParticleSizeOverLifetimeModule {
  bool enabled = false;
  float start = 1.0f;
  float end = 0.0f;
};

// Multiplies the start colour over each particle's life.
struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  Gradient color;
};

}  // namespace Engine
