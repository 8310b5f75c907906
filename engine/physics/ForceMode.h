#pragma once

namespace Engine {

// How Rigidbody::AddForce reads its vector. Force and Acceleration act over the next physics step
// (scaled by its duration); Impulse and VelocityChange change the velocity at once.
enum class ForceMode {
  Force,           // newtons: velocity += force / mass * dt at the next step
  Acceleration,    // m/s²: velocity += acceleration * dt at the next step, whatever the mass
  Impulse,         // momentum: velocity += impulse / mass now
  VelocityChange,  // m/s: velocity += change now, whatever the mass
};

}  // namespace Engine
