/*
 * Moves a particle emitter through its life: public calls set flags or edit the particle list at
 * once, and Simulate, driven by LateUpdate, does the timed work. Simulate's order matters: a
 * pending play-on-enable is settled first, then emission, then ageing and motion, then the end of
 * play and the stop action. Rate, bursts and Emit() all go through EmitParticles, where the
 * particle limit is applied. Particles emitted by AdvanceEmission are therefore aged by the full
 * frame time in the same frame.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

constexpr float kStandardGravity = 9.81f;
constexpr float kMinDuration = 0.05f;
// A hard ceiling whatever the settings say, so bad data cannot exhaust memory.
constexpr int kParticleCeiling = 100000;

float Finite(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

// Maps negative and non-finite input alike to 0, so a rate of -2 or NaN emits nothing.
float NonNegative(float value) {
  return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

ParticleSystem::ParticleSystem() : _seed(static_cast<uint32_t>(InstanceId())) {
  _random.InitState(_seed);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* system : Targets(withChildren)) system->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) system->_particles.clear();
}

void ParticleSystem::Emit(int count) {
  EmitParticles(count);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (_playing || !_particles.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) {
    if (system->_playing || !system->_particles.empty()) return true;
  }
  return false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return _main.simulationSpace == ParticleSimulationSpace::World
             ? particle.position
             : transform().TransformPoint(particle.position);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
  _seed = seed;
  _autoSeed = false;
  _random.InitState(seed);
}

// Raises a flag instead of playing, so settings changed before the first Simulate, playOnAwake
// included, still count.
void ParticleSystem::OnEnable() {
  _playOnEnablePending = true;
}

// Also drops a pending stop action, so disabling a system before its last particle dies means that
// action does not run.
void ParticleSystem::OnDisable() {
  _playOnEnablePending = false;
  _stopActionPending = false;
  _playing = false;
  _emitting = false;
  _particles.clear();
}

void ParticleSystem::LateUpdate() {
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float deltaTime) {
  deltaTime = NonNegative(deltaTime);
  if (_playOnEnablePending) {
    _playOnEnablePending = false;
    if (_main.playOnAwake) PlaySelf();
  }
  if (IsEmitting()) AdvanceEmission(deltaTime);
  UpdateParticles(deltaTime);
  // The natural end of a non-looping cycle sets the same flag as Stop, so the check below handles
  // both, in this same frame.
  if (_playing && !_emitting && _particles.empty()) {
    _playing = false;
    _stopActionPending = true;
  }
  // Stays last because the action may deactivate or destroy this object.
  if (!_playing && _stopActionPending && _particles.empty()) RunStopAction();
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  std::vector<ParticleSystem*> targets{this};
  if (!withChildren) return targets;
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) {
    // This system is already first in the list, so skipping it here keeps it from being handled
    // twice.
    if (system != this) targets.push_back(system);
  }
  return targets;
}

void ParticleSystem::PlaySelf() {
  _playOnEnablePending = false;
  if (_playing && _emitting) return;
  // Reseeds just for a fresh start with a fixed seed; while old particles are still alive, a
  // restart continues the random sequence.
  if (!_playing && _particles.empty() && !_autoSeed) _random.InitState(_seed);
  _playing = true;
  _emitting = true;
  _stopActionPending = false;
  _time = 0.0f;
  _rateAccumulator = 0.0f;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  _playOnEnablePending = false;
  // Stopping a system that is already idle and empty does not arm the stop action. When armed, it
  // waits for a later Simulate that finds no particles.
  if (_playing || !_particles.empty()) _stopActionPending = true;
  _playing = false;
  _emitting = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
}

// Walks the frame through the cycle in pieces. With a looping duration of 1, a time of 0.9 and a
// frame of 0.3, the first pass covers 0.9 to 1.0 and the second 0 to 0.2. The minimum duration
// also bounds the number of passes.
void ParticleSystem::AdvanceEmission(float deltaTime) {
  const float duration = std::max(kMinDuration, Finite(_main.duration, kMinDuration));
  float remaining = deltaTime;
  // Each pass covers the rest of one cycle; a frame spans a few cycles at most.
  while (_emitting) {
    const float end = std::min(_time + remaining, duration);
    const float span = end - _time;
    const bool lastOfAll = end >= duration && !_main.loop;
    if (_emission.enabled) {
      // Carries the fraction of a particle between frames: at 10 per second and 0.016 s frames it
      // grows by 0.16, so the seventh frame reaches 1.12, emits one and keeps 0.12.
      _rateAccumulator += NonNegative(_emission.rateOverTime) * span;
      const float whole = std::floor(_rateAccumulator);
      _rateAccumulator -= whole;
      // Capped while still a float, because converting a value beyond int's range is undefined.
      EmitParticles(static_cast<int>(std::min(whole, static_cast<float>(kParticleCeiling))));
      EmitBursts(_time, end, lastOfAll);
    }
    remaining -= span;
    _time = end;
    if (_time < duration) break;
    if (!_main.loop) {
      _emitting = false;
      break;
    }
    _time = 0.0f;
    // A frame that ends exactly on the cycle's end leaves bursts at time 0 to the next frame,
    // whose window starts there.
    if (remaining <= 0.0f) break;
  }
}

// The window includes `from` but not `to`, so a burst at 0.5 between frames 0 to 0.5 and 0.5 to
// 1.0 fires once, in the second. `includeEnd` closes the final window of a non-looping system,
// letting a burst set at its duration fire.
void ParticleSystem::EmitBursts(float from, float to, bool includeEnd) {
  for (const ParticleBurst& burst : _emission.bursts) {
    if (!std::isfinite(burst.time) || burst.time < from) continue;
    if (burst.time < to || (includeEnd && burst.time <= to)) EmitParticles(burst.count);
  }
}

void ParticleSystem::EmitParticles(int count) {
  const int limit = std::clamp(_main.maxParticles, 0, kParticleCeiling);
  // Negative when the limit was lowered below the live count; then nothing is emitted and the live
  // particles stay.
  const int room = limit - ParticleCount();
  const int n = std::min(count, room);
  if (n <= 0) return;
  _particles.reserve(_particles.size() + static_cast<size_t>(n));

  const float radius = NonNegative(_shape.radius);
  const float coneAngle = Mathf::Clamp(Finite(_shape.angle, 0.0f), 0.0f, 90.0f) * Mathf::Deg2Rad;
  const float coneSin = std::sin(coneAngle);
  const float coneCos = std::cos(coneAngle);
  // Takes a draw even for a constant range, so the number of draws does not depend on the values.
  // A non-finite result becomes 0, which for a lifetime drops the particle below.
  auto sample = [this](const ParticleRange& range) {
    return Finite(range.min + (range.max - range.min) * _random.Value(), 0.0f);
  };

  for (int i = 0; i < n; ++i) {
    Vector3 position = Vector3::Zero();
    Vector3 direction = Vector3::Forward();
    if (_shape.enabled) {
      switch (_shape.shapeType) {
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
          Vector3 v = _random.InsideUnitSphere();
          // Folds the lower half of the ball onto +z, so one sample is enough.
          if (_shape.shapeType == ParticleShapeType::Hemisphere) v.z = std::fabs(v.z);
          position = v * radius;
          direction = v.Normalized();
          break;
        }
        case ParticleShapeType::Cone: {
          Vector2 c = _random.InsideUnitCircle();
          position = Vector3(c.x * radius, c.y * radius, 0.0f);
          // The lean grows with distance from the axis: at 25 degrees, a point halfway to the rim
          // leans about 13 degrees and one at the rim the full 25.
          direction = Vector3(c.x * coneSin, c.y * coneSin, coneCos).Normalized();
          break;
        }
        case ParticleShapeType::Box: {
          const Vector3 size(NonNegative(_shape.boxSize.x), NonNegative(_shape.boxSize.y),
                             NonNegative(_shape.boxSize.z));
          // Separate statements fix the order of the draws; as constructor arguments in
          // parentheses their order would be unspecified and a seed could give different
          // positions.
          float x = _random.Value() - 0.5f;
          float y = _random.Value() - 0.5f;
          float z = _random.Value() - 0.5f;
          position = Vector3(x * size.x, y * size.y, z * size.z);
          break;
        }
      }
      // A zero direction would cancel the start speed, so +z takes its place.
      if (direction.SqrMagnitude() == 0.0f) direction = Vector3::Forward();
    }
    const float lifetime = sample(_main.startLifetime);
    const float speed = sample(_main.startSpeed);
    const float size = sample(_main.startSize);
    const Color color = Color::LerpUnclamped(_main.startColor.min, _main.startColor.max, _random.Value());
    if (!(lifetime > 0.0f)) continue;  // it would die before it is seen; its draws are spent all the same

    // World particles are converted once, here; local ones stay in the emitter's space and
    // WorldPosition converts them on reading.
    if (_main.simulationSpace == ParticleSimulationSpace::World) {
      position = transform().TransformPoint(position);
      direction = transform().TransformDirection(direction);
    }
    Particle particle;
    particle.position = position;
    particle.velocity = direction * speed;
    particle.startSize = size;
    // Size and colour are set for age 0 here, so particles from Emit() are right even before their
    // first update.
    particle.size = _sizeOverLifetime.enabled ? size * Finite(_sizeOverLifetime.start, 1.0f) : size;
    particle.startColor = color;
    particle.color = _colorOverLifetime.enabled ? color * _colorOverLifetime.color.Evaluate(0.0f) : color;
    particle.startLifetime = lifetime;
    particle.remainingLifetime = lifetime;
    _particles.push_back(particle);
  }
}

void ParticleSystem::UpdateParticles(float deltaTime) {
  if (_particles.empty()) return;
  Vector3 gravity(0.0f, -kStandardGravity * Finite(_main.gravityModifier, 0.0f), 0.0f);
  // Gravity points down in world space, so local particles need it turned into the emitter's
  // current frame.
  if (_main.simulationSpace == ParticleSimulationSpace::Local)
    gravity = transform().InverseTransformDirection(gravity);
  const float sizeStart = Finite(_sizeOverLifetime.start, 1.0f);
  const float sizeEnd = Finite(_sizeOverLifetime.end, 1.0f);

  // Compacts the survivors in place, in their order; `kept` never passes `i`, so no unread
  // particle is overwritten.
  size_t kept = 0;
  for (size_t i = 0; i < _particles.size(); ++i) {
    Particle p = _particles[i];
    p.remainingLifetime -= deltaTime;
    if (p.remainingLifetime <= 0.0f) continue;
    // Velocity changes before position, so the move already uses this frame's gravity.
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    const float age = p.NormalizedAge();
    p.size = _sizeOverLifetime.enabled ? p.startSize * Mathf::Lerp(sizeStart, sizeEnd, age) : p.startSize;
    p.color =
        _colorOverLifetime.enabled ? p.startColor * _colorOverLifetime.color.Evaluate(age) : p.startColor;
    _particles[kept++] = p;
  }
  _particles.resize(kept);
}

void ParticleSystem::RunStopAction() {
  // Cleared before acting, so one stop runs its action once.
  _stopActionPending = false;
  switch (_main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      gameObject().scene().Destroy(&gameObject());
      break;
  }
}

}  // namespace Engine
