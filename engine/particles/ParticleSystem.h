#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/RandomGenerator.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleSystemModules.h"

namespace Engine {

// A CPU particle emitter. Each LateUpdate (after game code and tweens have moved the emitter),
// with the scaled frame time:
//   1. while playing and emitting: the cycle time advances; the rate and the bursts whose time
//      falls in the frame emit (a looping system starts a new cycle at the end of its duration, a
//      non-looping one stops emitting);
//   2. every particle ages by the frame time and is removed once its lifetime is used up; the
//      others get gravity, move by their velocity and take their size and colour over lifetime;
//   3. a non-looping system whose cycle ended stops playing when its last particle died; a
//      stopped system with no particles left runs its stop action.
// Particles move whether or not the system is playing, so Emit() works on a stopped system.
// Random values come from the system's own generator: with a fixed seed every fresh Play repeats
// the same particles; by default the seed comes from the object's instance id, so runs repeat.
// Deactivation stops and clears the system; with play-on-awake it plays again when enabled
// (decided at its next frame, unless Play or Stop is called first).
class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();

  ParticleMainModule& Main() { return _main; }
  const ParticleMainModule& Main() const { return _main; }
  ParticleEmissionModule& Emission() { return _emission; }
  const ParticleEmissionModule& Emission() const { return _emission; }
  ParticleShapeModule& Shape() { return _shape; }
  const ParticleShapeModule& Shape() const { return _shape; }
  ParticleSizeOverLifetimeModule& SizeOverLifetime() { return _sizeOverLifetime; }
  const ParticleSizeOverLifetimeModule& SizeOverLifetime() const { return _sizeOverLifetime; }
  ParticleColorOverLifetimeModule& ColorOverLifetime() { return _colorOverLifetime; }
  const ParticleColorOverLifetimeModule& ColorOverLifetime() const { return _colorOverLifetime; }

  // Children are the particle systems below this object (active or not), this one included.
  // Starts a new cycle; a system already playing and emitting is left as it is.
  void Play(bool withChildren = true);
  // Stops emitting and playing at once; live particles finish, or are cleared.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every live particle; playing goes on.
  void Clear(bool withChildren = true);
  // Emits now from the shape (up to the particle limit), playing or not.
  void Emit(int count);

  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _playing && _emitting; }
  // Playing or with live particles.
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current cycle.
  float PlaybackTime() const { return _time; }

  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  Vector3 WorldPosition(const Particle& particle) const;

  uint32_t RandomSeed() const { return _seed; }
  // Fixes the seed (and restarts the sequence now); turns the automatic seed off.
  void SetRandomSeed(uint32_t seed);
  bool UseAutoRandomSeed() const { return _autoSeed; }
  void SetUseAutoRandomSeed(bool automatic) { _autoSeed = automatic; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Simulate(float deltaTime);
  std::vector<ParticleSystem*> Targets(bool withChildren);
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void AdvanceEmission(float deltaTime);
  void EmitBursts(float from, float to, bool includeEnd);
  void EmitParticles(int count);
  void UpdateParticles(float deltaTime);
  void RunStopAction();

  ParticleMainModule _main;
  ParticleEmissionModule _emission;
  ParticleShapeModule _shape;
  ParticleSizeOverLifetimeModule _sizeOverLifetime;
  ParticleColorOverLifetimeModule _colorOverLifetime;

  std::vector<Particle> _particles;
  RandomGenerator _random{0};
  uint32_t _seed = 0;
  bool _autoSeed = true;
  bool _playing = false;
  bool _emitting = false;
  bool _playOnEnablePending = false;
  bool _stopActionPending = false;
  float _time = 0.0f;
  float _rateAccumulator = 0.0f;
};

}  // namespace Engine
