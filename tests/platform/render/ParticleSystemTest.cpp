// Particle systems, simulated headless: the play state the game drives
// (play on upgrades, shown effect objects), emission, lifetimes, the
// tornado's velocity-over-lifetime swirl, and reproducible runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderRegistry.hpp"

using namespace Platform;

namespace {

// Tests count time in steps of this size: 30 steps are 0.5 s, 60 are 1 s. The sums round a little,
// so checks near a time limit leave a margin.
constexpr float kFrame = 1.0f / 60.0f;

// Each test runs on its own fixture object and so on a fresh world. Systems belong to objects in
// that world and are handed out as references, and they advance when the world is stepped.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // A plain emitter: 10 a second, 1 s life, 2 units/s straight along its +z.
  ParticleSystem& MakeSystem(const char* name = "fx", Transform* parent = nullptr) {
    GameObject& go = world.CreateGameObject(name, parent);
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.main().playOnAwake = false;  // honoured even though the object is already active
    ps.main().startLifetime = 1.0f;
    ps.main().startSpeed = 2.0f;
    ps.emission().rateOverTime = 10.0f;
    // Without a shape, particles start at the system's own position and fly along its +z, which
    // the exact position checks below rely on.
    ps.shape().enabled = false;
    return ps;
  }
  World world;
};

TEST_F(ParticleSystemTest, PlayEmitsStopEndsEmissionAndTheRestDie) {
  ParticleSystem& ps = MakeSystem();
  // Half a second would give about five particles at this rate, so a count of zero shows that
  // nothing started by itself.
  world.StepFrames(30, kFrame);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);

  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  world.StepFrames(60, kFrame);  // 1 s at 10 a second; the first have just died
  // At 10 a second and 1 s of life, births and deaths balance at about 10; one either way allows
  // for a particle right at the limit.
  EXPECT_NEAR(ps.particleCount(), 10, 1);
  EXPECT_TRUE(ps.isEmitting());

  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  const int left = ps.particleCount();
  world.Step(kFrame);
  EXPECT_LE(ps.particleCount(), left);
  EXPECT_GT(ps.particleCount(), 0);  // still flying after the stop
  // Stopped means more than not playing: it turns true once the last particle is gone too.
  EXPECT_FALSE(ps.isStopped());
  // With the step above this is 62 steps, just over the 1 s lifetime, so even a particle born
  // right before the stop has died.
  world.StepFrames(61, kFrame);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());

  ps.Play();
  world.StepFrames(6, kFrame);
  EXPECT_GT(ps.particleCount(), 0);
  // Clearing acts at once, with no step needed before the count reads zero.
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeRunsOut) {
  struct Case {
    const char* name;
    ParticleSystem::MinMaxCurve lifetime;
  };
  const Case cases[] = {{"constant", {0.5f}}, {"range", {0.25f, 0.75f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& ps = MakeSystem(c.name);
    ps.main().startLifetime = c.lifetime;
    // Emit works without Play: the system is not playing, yet its particles age and die as the
    // world steps.
    ps.Emit(50);
    float elapsed = 0;
    // The 2 s limit ends the loop if particles never die; the check on the elapsed time then fails
    // instead of the test hanging.
    while (ps.particleCount() > 0 && elapsed < 2.0f) {
      world.Step(kFrame);
      elapsed += kFrame;
      for (const auto& p : ps.particles()) {
        ASSERT_LT(p.age, p.lifetime);
        ASSERT_GE(p.lifetime, c.lifetime.Min());
        ASSERT_LE(p.lifetime, c.lifetime.Max());
      }
      // Nothing outlives the longest lifetime; nothing dies before the shortest.
      if (elapsed < c.lifetime.Min() - kFrame) {
        ASSERT_EQ(ps.particleCount(), 50);
      }
    }
    // One and a half steps are 0.025 s: room for the last step to overshoot, and for the longest
    // of 50 random lifetimes to fall a little short of 0.75 s.
    EXPECT_NEAR(elapsed, c.lifetime.Max(), kFrame * 1.5f);
  }
}

TEST_F(ParticleSystemTest, StartVelocityFollowsTheSystemAndItsSimulationSpace) {
  for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
    ParticleSystem& ps = MakeSystem();
    ps.main().simulationSpace = space;
    // The pose is set before Emit because a world-space particle keeps the start it was given.
    // From x = 1, half a second at 2 units/s along +x ends at x = 2.
    ps.transform().SetPositionAndRotation({1, 2, 3}, Math::Euler(0, 90, 0));  // +z turns to +x
    ps.Emit(1);
    world.StepFrames(30, kFrame);  // 0.5 s at 2 units/s
    Vector3 at = ps.WorldPosition(ps.particles().front());
    EXPECT_NEAR(at.x, 2.0f, 1e-3f);
    EXPECT_NEAR(at.y, 2.0f, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f, 1e-3f);
    // Local particles ride along with the system; world ones stay behind.
    ps.transform().Translate({0, 5, 0});
    at = ps.WorldPosition(ps.particles().front());
    EXPECT_NEAR(at.y, space == ParticleSystemSimulationSpace::Local ? 7.0f : 2.0f, 1e-3f);
    world.Destroy(ps.gameObject());
    world.Step(kFrame);
  }
}

TEST_F(ParticleSystemTest, VelocityOverLifetimeMovesParticles) {
  // The system is turned so local and world axes differ.
  const Quaternion turned = Math::Euler(0, 90, 0);
  struct Case {
    const char* name;
    ParticleSystemSimulationSpace simulation;
    ParticleSystemSimulationSpace velocitySpace;
    Vector3 velocity;
    Vector3 worldStep;  // expected world-space motion per second
  };
  // The turn takes local +z to world +x and local +x to world -z, so the first two cases expect
  // (3, 0, 0) and (0, 0, -3) a second, while world axes ignore the turn.
  const Case cases[] = {
      {"local axes, local simulation",
       ParticleSystemSimulationSpace::Local,
       ParticleSystemSimulationSpace::Local,
       {0, 0, 3},
       turned * Vector3(0, 0, 3)},
      {"local axes, world simulation",
       ParticleSystemSimulationSpace::World,
       ParticleSystemSimulationSpace::Local,
       {3, 0, 0},
       turned * Vector3(3, 0, 0)},
      {"world axes, local simulation",
       ParticleSystemSimulationSpace::Local,
       ParticleSystemSimulationSpace::World,
       {0, 0, 3},
       {0, 0, 3}},
      {"world axes, world simulation",
       ParticleSystemSimulationSpace::World,
       ParticleSystemSimulationSpace::World,
       {0, 2, 0},
       {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& ps = MakeSystem(c.name);
    ps.transform().SetRotation(turned);
    // With no start speed, the whole displacement comes from the velocity module: 3 units/s over
    // 0.5 s gives 1.5.
    ps.main().startSpeed = 0.0f;
    ps.main().simulationSpace = c.simulation;
    auto& vol = ps.velocityOverLifetime();
    vol.enabled = true;
    vol.space = c.velocitySpace;
    vol.x = c.velocity.x;
    vol.y = c.velocity.y;
    vol.z = c.velocity.z;
    ps.Emit(1);
    world.StepFrames(30, kFrame);
    Vector3 moved = ps.WorldPosition(ps.particles().front()) - ps.transform().position();
    EXPECT_NEAR(moved.x, c.worldStep.x * 0.5f, 1e-3f);
    EXPECT_NEAR(moved.y, c.worldStep.y * 0.5f, 1e-3f);
    EXPECT_NEAR(moved.z, c.worldStep.z * 0.5f, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, VelocityRangesArePerParticleAndOrbitalSwirlsAboutTheAxis) {
  ParticleSystem& ps = MakeSystem();
  ps.main().startSpeed = 0.0f;
  // Outlives the 1 s run, so no particle dies and the same index means the same particle before
  // and after.
  ps.main().startLifetime = 5.0f;
  ps.shape() = {true, ParticleSystem::ShapeType::Sphere, 2.0f, 0.0f};
  auto& vol = ps.velocityOverLifetime();
  vol.enabled = true;
  vol.y = {1.0f, 3.0f};  // each particle rises at its own fixed speed
  vol.orbitalY = 90.0f;  // a quarter turn a second about the system's up
  ps.Emit(40);
  // A copy, since the system's own list changes as the world steps.
  std::vector<ParticleSystem::Particle> before = ps.particles();
  world.StepFrames(60, kFrame);
  ASSERT_EQ(ps.particleCount(), 40);
  float lowest = 10, highest = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const Vector3 a = before[i].position;
    const Vector3 b = ps.particles()[i].position;
    const float rise = b.y - a.y;
    EXPECT_GE(rise, 1.0f - 1e-3f);
    EXPECT_LE(rise, 3.0f + 1e-3f);
    lowest = std::min(lowest, rise);
    highest = std::max(highest, rise);
    // Distance from the axis kept; turned by 90 degrees about it.
    const Vector2 ha{a.x, a.z}, hb{b.x, b.z};
    // This close to the axis there is too little offset to show a turn.
    if (glm::length(ha) < 0.1f) continue;
    EXPECT_NEAR(glm::length(hb), glm::length(ha), 1e-3f);
    // Offsets a quarter turn apart are perpendicular, so their dot product is zero whichever way
    // the swirl runs.
    EXPECT_NEAR(glm::dot(ha, hb), 0.0f, 1e-2f);
  }
  EXPECT_GT(highest - lowest, 1.0f);  // really a range, not one value
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
  ParticleSystem& ps = MakeSystem();
  ps.emission().rateOverTime = 0.0f;
  ps.emission().bursts = {{0.0f, 5}, {0.5f, 3}};
  ps.main().duration = 1.0f;
  // Nothing dies during the test, so the counts add up: 5, then 5 + 3 = 8, then 8 + 5 = 13 as the
  // second cycle repeats the first burst.
  ps.main().startLifetime = 10.0f;
  ps.Play();
  world.Step(kFrame);
  EXPECT_EQ(ps.particleCount(), 5);
  world.StepFrames(30, kFrame);
  EXPECT_EQ(ps.particleCount(), 8);
  world.StepFrames(30, kFrame);  // the next cycle has begun
  EXPECT_EQ(ps.particleCount(), 13);

  // Not looping: one cycle, then playing ends when the last particle dies.
  ParticleSystem& once = MakeSystem("once");
  once.emission().rateOverTime = 0.0f;
  once.emission().bursts = {{0.0f, 4}};
  once.main().loop = false;
  once.main().duration = 0.5f;
  once.main().startLifetime = 1.0f;
  once.Play();
  // 0.75 s is past the 0.5 s cycle but within the 1 s lifetime: emission is over, yet the system
  // counts as playing while particles live.
  world.StepFrames(45, kFrame);
  EXPECT_EQ(once.particleCount(), 4);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_FALSE(once.isEmitting());
  // Now about 1.08 s in, past the lifetime of the burst.
  world.StepFrames(20, kFrame);
  EXPECT_EQ(once.particleCount(), 0);
  EXPECT_FALSE(once.isPlaying());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem& ps = MakeSystem();
  ps.main().maxParticles = 7;
  ps.Emit(20);
  EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenShownAndHidingClears) {
  // The level-completed effect: an object shown with the success menu.
  GameObject& effect = world.CreateGameObject("LevelCompleted");
  // Hidden before the component is added, so play on awake has to wait until the object is shown.
  effect.SetActive(false);
  ParticleSystem& ps = effect.AddComponent<ParticleSystem>();
  ps.emission().rateOverTime = 30.0f;
  world.StepFrames(10, kFrame);
  EXPECT_FALSE(ps.isPlaying());

  effect.SetActive(true);
  world.StepFrames(10, kFrame);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_GT(ps.particleCount(), 0);
  EXPECT_EQ(RenderRegistry::Of(world).particleSystems().size(), 1u);

  effect.SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(RenderRegistry::Of(world).particleSystems().empty());
  // Showing the object again restarts it, so play on awake is not limited to the first time.
  effect.SetActive(true);
  world.Step(kFrame);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsUnlessAskedNotTo) {
  ParticleSystem& parent = MakeSystem("levelUp");
  ParticleSystem& child = MakeSystem("sparks", &parent.transform());
  parent.Play(false);
  EXPECT_FALSE(child.isPlaying());
  // The parent is already playing here, and the call must still reach the child.
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  world.StepFrames(10, kFrame);
  parent.Stop();
  EXPECT_FALSE(child.isPlaying());
  // Stop leaves live particles flying, so emptying the child takes a Clear that reaches it as
  // well.
  parent.Clear();
  EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleSystemTest, RunsAreReproducibleAndLeaveTheWorldRandomAlone) {
  auto run = [](std::vector<Vector3>& out) {
    World w;
    ParticleSystem& ps = w.CreateGameObject("fx").AddComponent<ParticleSystem>();
    // A speed range and a sphere shape give the run random choices to reproduce.
    ps.main().startSpeed = {1.0f, 4.0f};
    ps.shape().shapeType = ParticleSystem::ShapeType::Sphere;
    w.StepFrames(30, kFrame);
    for (const auto& p : ps.particles()) out.push_back(p.position);
    // The world's next random number shows whether the system drew from the world's generator: any
    // draw would shift it away from that of the untouched world below.
    return w.random().NextUInt();
  };
  std::vector<Vector3> a, b;
  const uint32_t drawA = run(a);
  const uint32_t drawB = run(b);
  // Two empty runs would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  World fresh;
  EXPECT_EQ(drawA, fresh.random().NextUInt());
  EXPECT_EQ(drawB, drawA);
}

}  // namespace
