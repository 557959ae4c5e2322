#pragma once
// ParticleSystem: emits, moves, ages and kills particles, headless.
//
// Settings live in modules (main, emission, shape, velocity over lifetime),
// reached by reference for the system's lifetime, as the game holds "the
// velocity module of the tornado's particles". The system simulates in its
// late update (after game movement, scaled time); the renderer then reads the
// live particles with their world positions, sizes and colours.
//
// Play state:
//  - Play starts emitting (from the start of the cycle unless it was
//    already playing); Stop ends emitting, and the live particles fly on until
//    their lifetime runs out (or are removed at once with StopEmittingAndClear);
//    Clear removes the live particles only. All three reach the systems on
//    active children too unless withChildren is false.
//  - A looping system emits until stopped. A non-looping one emits for
//    `duration` seconds and stops playing when its last particle dies.
//  - playOnAwake: the system plays when its object becomes active (every time,
//    as an effect object that is shown again plays again). It is honoured at
//    the system's first simulation after the enable, so a builder may still
//    switch it off right after adding the component; an explicit Play or Stop
//    in between wins. Disabling (or deactivating) stops and clears.
//
// Randomness: every system draws from its own generator (the World's
// algorithm), seeded from `randomSeed` or, by default, from its creation
// order. Runs are reproducible, and effects never consume the World's
// generator, so the game's own random draws are the same with or without them.
//
// Units: seconds, world units, degrees. Shapes and local simulation use the
// system's position and rotation; its scale does not stretch them.
#include <cstdint>
#include <vector>

#include "platform/camera/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Random.hpp"

namespace Platform {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
 public:
  static constexpr ExecutionOrder executionOrder{20000};

  // A value that is a constant, a random value between two constants (drawn
  // once per particle and kept for its life), or a curve over the particle's
  // life (keys of (time in [0, 1], value), linear between them, times
  // multiplier). For system-wide values (emission rate) the "life" is the
  // position in the cycle.
  struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants, Curve };
    struct Key {
      float time;
      float value;
    };
    Mode mode = Mode::Constant;
    float constantMin = 0;  // also the constant
    float constantMax = 0;
    std::vector<Key> curve;
    float curveMultiplier = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max)
        : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}
    static MinMaxCurve FromCurve(std::vector<Key> keys, float multiplier = 1) {
      MinMaxCurve c;
      c.mode = Mode::Curve;
      c.curve = std::move(keys);
      c.curveMultiplier = multiplier;
      return c;
    }
    // lifeFraction in [0, 1]; random01 is the particle's own draw.
    float Evaluate(float lifeFraction, float random01) const;
    // Bounds of every value Evaluate can give.
    float Min() const;
    float Max() const;
  };

  // A colour, or a random one between two (per particle, per channel mix).
  struct MinMaxColor {
    Color colorMin = Color::white();
    Color colorMax = Color::white();
    bool randomBetweenTwo = false;

    MinMaxColor() = default;
    MinMaxColor(const Color& c) : colorMin(c), colorMax(c) {}
    MinMaxColor(const Color& a, const Color& b)
        : colorMin(a), colorMax(b), randomBetweenTwo(true) {}
    Color Evaluate(float random01) const {
      return randomBetweenTwo ? Color::Lerp(colorMin, colorMax, random01) : colorMin;
    }
  };

  struct MainModule {
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startLifetime{5};  // seconds
    MinMaxCurve startSpeed{5};     // world units per second, along the shape's direction
    MinMaxCurve startSize{1};      // world units
    MinMaxColor startColor;
    float gravityModifier = 0;  // times world gravity (-9.81 y)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
  };

  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
  };

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10};  // particles per second
    std::vector<Burst> bursts;     // fired once per cycle each
  };

  enum class ShapeType { Sphere, Cone };

  // Where particles start and which way they go, in the system's own axes.
  struct ShapeModule {
    bool enabled = true;
    ShapeType shapeType = ShapeType::Cone;
    float radius = 1;  // Sphere: start inside it, outwards. Cone: base disc.
    float angle = 25;  // Cone: degrees the directions open up from +z
  };

  // A velocity added on top of each particle's own (it does not accumulate);
  // x, y and z in `space` axes, orbital a turn about the system's own axes
  // through its position (degrees per second), radial away from it.
  struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x, y, z;
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    MinMaxCurve orbitalX, orbitalY, orbitalZ;
    MinMaxCurve radial;
  };

  // One live particle. Position and velocity are in simulation space
  // (see WorldPosition); velocity is its own, without velocity over lifetime.
  struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float age = 0;       // seconds since emitted
    float lifetime = 1;  // seconds it lives in all
    float size = 1;
    Color color = Color::white();
    uint32_t seed = 0;  // the particle's own random draws
    float remainingLifetime() const { return lifetime - age; }
  };

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }
  ShapeModule& shape() { return shape_; }
  const ShapeModule& shape() const { return shape_; }
  VelocityOverLifetimeModule& velocityOverLifetime() { return velocity_; }
  const VelocityOverLifetimeModule& velocityOverLifetime() const { return velocity_; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits count particles now (whatever the play state), as a burst does.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Not playing and nothing left alive.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Vector3 WorldPosition(const Particle& particle) const;

  // Replaces the seed (restarting the sequence of draws).
  void SetRandomSeed(uint32_t seed);

  // Advances this system by deltaTime seconds, as a frame does.
  void Simulate(float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class RenderRegistry;
  void StepParticles(float deltaTime);
  void StepEmission(float deltaTime);
  void FireBursts(float from, float to, bool includeFrom);
  void Spawn();
  template <class F>
  void ForEachSystem(bool withChildren, F&& fn);

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  VelocityOverLifetimeModule velocity_;
  std::vector<Particle> particles_;
  RandomGenerator random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  float time_ = 0;
  float emitCarry_ = 0;  // fraction of a particle owed by the rate
  int registryIndex_ = -1;
};

}  // namespace Platform
