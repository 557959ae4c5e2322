/*
 * Runs a particle effect on the CPU, one time step per late update. Simulate settles a pending
 * automatic play, moves and ages the live particles, then walks the emission cycle, which spawns
 * new ones from the rate and the bursts. Each particle stores one seed taken from the system's
 * generator, and its random values are hashed from that seed whenever they are needed. Positions
 * and velocities stay in the chosen simulation space, and WorldPosition converts them for readers.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderRegistry.hpp"

namespace Platform {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kGravity = -9.81f;
constexpr float kMinDuration = 0.05f;  // a zero-length cycle would loop forever
constexpr float kMinLifetime = 1e-4f;

// What each of a particle's own random draws is for.
enum Channel : uint32_t {
  // These numbers feed the hash in Draw, so renumbering a channel changes how a seeded run looks.
  kLifetime = 1,
  kSpeed,
  kSize,
  kColor,
  kShapeA,
  kShapeB,
  kShapeC,
  kVelocityX,
  kVelocityY,
  kVelocityZ,
  kOrbitalX,
  kOrbitalY,
  kOrbitalZ,
  kRadial,
};

// A particle's draw for one channel, uniform in [0, 1]: an integer hash of
// its seed, so per-particle values need no storage and stay fixed for life.
float Draw(uint32_t seed, uint32_t channel) {
  uint32_t h = seed ^ (channel * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The shift leaves 24 bits, which a float holds exactly; the largest value, 16777215, maps to 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

}  // namespace

// ---- MinMaxCurve ----

float ParticleSystem::MinMaxCurve::Evaluate(float lifeFraction, float random01) const {
  switch (mode) {
    case Mode::Constant:
      return constantMin;
    case Mode::TwoConstants:
      return Math::LerpUnclamped(constantMin, constantMax, random01);
    case Mode::Curve: {
      if (curve.empty()) return 0;
      const float t = Math::Clamp01(lifeFraction);
      if (t <= curve.front().time) return curve.front().value * curveMultiplier;
      // Keys must be in rising time order, as the first key at or after t ends the segment. With
      // keys (0, 0) and (0.5, 2) and multiplier 3, t 0.25 gives 3, and t 0.9 holds the last key's
      // 6.
      for (size_t i = 1; i < curve.size(); ++i) {
        const Key& a = curve[i - 1];
        const Key& b = curve[i];
        if (t <= b.time) {
          float span = b.time - a.time;
          float k = span > 0 ? (t - a.time) / span : 1.0f;
          return Math::LerpUnclamped(a.value, b.value, k) * curveMultiplier;
        }
      }
      return curve.back().value * curveMultiplier;
    }
  }
  return 0;
}

float ParticleSystem::MinMaxCurve::Min() const {
  if (mode == Mode::Constant) return constantMin;
  if (mode == Mode::TwoConstants) return std::min(constantMin, constantMax);
  float m = curve.empty() ? 0.0f : curve.front().value * curveMultiplier;
  // The multiplier is applied before comparing because a negative one turns the largest key into
  // the smallest value.
  for (const Key& k : curve) m = std::min(m, k.value * curveMultiplier);
  return m;
}

float ParticleSystem::MinMaxCurve::Max() const {
  if (mode == Mode::Constant) return constantMin;
  if (mode == Mode::TwoConstants) return std::max(constantMin, constantMax);
  float m = curve.empty() ? 0.0f : curve.front().value * curveMultiplier;
  for (const Key& k : curve) m = std::max(m, k.value * curveMultiplier);
  return m;
}

// ---- play state ----

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* system : gameObject().FindAllInChildren<ParticleSystem>()) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& s) {
    s.autoPlayPending_ = false;
    // A system already emitting keeps its place in the cycle. One that is only waiting for its
    // last particles starts a new cycle, and those particles live on.
    if (s.playing_ && s.emitting_) return;
    s.playing_ = true;
    s.emitting_ = true;
    s.time_ = 0;
    s.emitCarry_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& s) {
    s.autoPlayPending_ = false;
    // Live particles still move after this, since Simulate steps them whatever the play state.
    s.playing_ = false;
    s.emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
  random_.InitState(seed);
  // Marks the seed as chosen, so that a seed set before Awake is not replaced there.
  seeded_ = true;
}

void ParticleSystem::Awake() {
  // Creation order within the World: reproducible, and distinct per system.
  if (!seeded_)
    SetRandomSeed(0x9A27C0DEu ^ static_cast<uint32_t>(creationSequence() * 2654435761u));
}

void ParticleSystem::OnEnable() {
  RenderRegistry::Of(world()).Add(*this);
  autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
  autoPlayPending_ = false;
  playing_ = false;
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::LateUpdate() {
  Simulate(world().time().deltaTime);
}

// ---- simulation ----

void ParticleSystem::Simulate(float deltaTime) {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // Children are left out because each system has its own pending flag and playOnAwake setting.
    // This comes before the deltaTime check, so a step of zero length still starts play.
    if (main_.playOnAwake) Play(false);
  }
  if (deltaTime <= 0) return;
  // Old particles move first, so particles born this frame start at the emitter.
  StepParticles(deltaTime);
  if (playing_ && emitting_) StepEmission(deltaTime);
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::StepParticles(float dt) {
  const bool worldSpace = main_.simulationSpace == ParticleSystemSimulationSpace::World;
  const Quaternion rotation = transform().rotation();
  const Quaternion toLocal = glm::inverse(rotation);
  const Vector3 origin = transform().position();
  const Vector3 worldGravity{0, kGravity * main_.gravityModifier, 0};
  const Vector3 gravity = worldSpace ? worldGravity : toLocal * worldGravity;
  const VelocityOverLifetimeModule& vol = velocity_;

  // Survivors are copied down over the dead in one pass, keeping their order; kept never passes
  // the particle being read.
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity changes before position, so this step's gravity already counts in the move: from
    // rest at modifier 1, dt 0.1 gives -0.981 and moves the particle by -0.0981.
    p.velocity += gravity * dt;
    if (!vol.enabled) {
      p.position += p.velocity * dt;
      particles_[kept++] = p;
      continue;
    }
    // Velocity over lifetime: a linear part added to the particle's own
    // velocity for this step, then an orbit and a radial push about the
    // system's position.
    const float life = p.age / p.lifetime;
    Vector3 v{vol.x.Evaluate(life, Draw(p.seed, kVelocityX)),
              vol.y.Evaluate(life, Draw(p.seed, kVelocityY)),
              vol.z.Evaluate(life, Draw(p.seed, kVelocityZ))};
    const bool localAxes = vol.space == ParticleSystemSimulationSpace::Local;
    // The linear part must be in the same axes as p.velocity before the two are added.
    if (localAxes && worldSpace) v = rotation * v;
    if (!localAxes && !worldSpace) v = toLocal * v;
    p.position += (p.velocity + v) * dt;
    const Vector3 omega{vol.orbitalX.Evaluate(life, Draw(p.seed, kOrbitalX)),
                        vol.orbitalY.Evaluate(life, Draw(p.seed, kOrbitalY)),
                        vol.orbitalZ.Evaluate(life, Draw(p.seed, kOrbitalZ))};
    const float radial = vol.radial.Evaluate(life, Draw(p.seed, kRadial));
    const float turn = Math::Magnitude(omega);
    if (turn > 0 || radial != 0) {
      // About the system's own axes through its position.
      Vector3 rel = worldSpace ? toLocal * (p.position - origin) : p.position;
      // The length of omega is the turning speed and its direction the axis: (0, 90, 0) with dt
      // 0.1 turns 9 degrees about y.
      if (turn > 0) rel = Math::AngleAxis(turn * dt, omega / turn) * rel;
      rel += Math::Normalize(rel) * (radial * dt);
      p.position = worldSpace ? origin + rotation * rel : rel;
    }
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

void ParticleSystem::FireBursts(float from, float to, bool includeFrom) {
  for (const Burst& b : emission_.bursts) {
    // The start of the range is left out, except at the start of a cycle, so that a burst on the
    // border between two steps fires in one of them, not both.
    if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) Emit(b.count);
  }
}

void ParticleSystem::StepEmission(float dt) {
  const float duration = std::max(main_.duration, kMinDuration);
  float left = dt;
  while (left > 0 && emitting_) {
    // One cycle (or the part of one this frame reaches) at a time.
    const float t0 = time_;
    // A step may cross the end of a cycle: with duration 5, time 4.9 and dt 0.3, a looping system
    // runs 0.1 to the end, then 0.2 of the next cycle.
    const float span = std::min(left, duration - t0);
    const float t1 = t0 + span;
    if (emission_.enabled) {
      float rate = emission_.rateOverTime.Evaluate(t0 / duration, random_.Value());
      // The carry keeps low rates exact over many frames: rate 10 at 0.016 s owes 0.16 a step, so
      // the seventh step reaches 1.12, emits one and keeps 0.12.
      emitCarry_ += std::max(rate, 0.0f) * span;
      int count = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(count);
      Emit(count);
      FireBursts(t0, t1, t0 == 0.0f);
    }
    left -= span;
    // Moves on only after emitting, so Spawn evaluates its curves at the start of the span.
    time_ = t1;
    if (time_ >= duration) {
      if (main_.loop) {
        time_ = 0;
      } else {
        time_ = duration;
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // Particles over the limit are dropped, not owed: the carry has already been reduced and no seed
  // is drawn.
  if (particleCount() >= main_.maxParticles) return;
  Particle p;
  p.seed = random_.NextUInt();
  const float cycle = time_ / std::max(main_.duration, kMinDuration);
  // The lower bound keeps the division by lifetime in StepParticles valid.
  p.lifetime = std::max(main_.startLifetime.Evaluate(cycle, Draw(p.seed, kLifetime)), kMinLifetime);
  const float speed = main_.startSpeed.Evaluate(cycle, Draw(p.seed, kSpeed));
  p.size = main_.startSize.Evaluate(cycle, Draw(p.seed, kSize));
  p.color = main_.startColor.Evaluate(Draw(p.seed, kColor));

  // The shape, in the system's own axes.
  Vector3 start{0, 0, 0};
  Vector3 direction = Math::Forward;
  if (shape_.enabled && shape_.shapeType == ShapeType::Sphere) {
    const float z = Draw(p.seed, kShapeA) * 2.0f - 1.0f;
    const float phi = Draw(p.seed, kShapeB) * kTwoPi;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    direction = {ring * std::cos(phi), ring * std::sin(phi), z};
    // An even z and angle spread directions evenly over the sphere, and the cube root fills its
    // volume evenly: a draw of 0.125 lands at half the radius, within which lies an eighth of the
    // volume.
    start = direction * (shape_.radius * std::cbrt(Draw(p.seed, kShapeC)));
  } else if (shape_.enabled) {
    // The square root spreads points evenly over the disc: a draw of 0.25 lands at half the
    // radius. The same point sets the tilt, so the centre goes straight along +z and the rim leans
    // by the full angle.
    const float r = std::sqrt(Draw(p.seed, kShapeA));
    const float phi = Draw(p.seed, kShapeB) * kTwoPi;
    const Vector2 disc{r * std::cos(phi), r * std::sin(phi)};
    // The clamp stops short of 90 degrees, where the tangent has no finite value.
    const float spread = std::tan(std::clamp(shape_.angle, 0.0f, 89.0f) * Math::Deg2Rad);
    start = Vector3(disc * shape_.radius, 0);
    direction = Math::Normalize(Vector3(disc * spread, 1));
  }

  if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
    const Quaternion rotation = transform().rotation();
    // The emitter's pose is applied once, at birth, so moving the system later does not drag
    // world-space particles along.
    p.position = transform().position() + rotation * start;
    p.velocity = rotation * direction * speed;
  } else {
    p.position = start;
    p.velocity = direction * speed;
  }
  particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
  // Local particles use the current pose, so they follow the system as it moves and turns.
  return transform().position() + transform().rotation() * particle.position;
}

}  // namespace Platform
