// Routines: the first step runs at once; next-frame, scaled and real-time
// waits; the routine ends with its owner.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

struct Host : Component {};

Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}

Routine WaitThen(float seconds, bool realtime, int* frameDone) {
  if (realtime) {
    co_await WaitRealSeconds{seconds};
  } else {
    co_await WaitSeconds{seconds};
  }
  *frameDone = Time::frameCount();
}

TEST(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
  World world;
  auto& host = world.CreateGameObject("h").AddComponent<Host>();
  int n = 0;
  host.StartRoutine(CountFrames(&n));
  EXPECT_EQ(n, 1);
  world.StepFrames(3);
  EXPECT_EQ(n, 4);
}

TEST(RoutineTest, ScaledWaitFollowsTimeScaleAndRealWaitIgnoresIt) {
  World world;
  auto& host = world.CreateGameObject("h").AddComponent<Host>();
  world.time().timeScale = 0.5f;
  int scaledDone = -1, realDone = -1;
  host.StartRoutine(WaitThen(0.5f, false, &scaledDone));
  host.StartRoutine(WaitThen(0.5f, true, &realDone));
  world.StepFrames(120, 0.01f);  // 1.2 s real, 0.6 s scaled
  EXPECT_EQ(realDone, 50);
  EXPECT_EQ(scaledDone, 100);
}

TEST(RoutineTest, ZeroWaitStillResumesNextFrame) {
  World world;
  auto& host = world.CreateGameObject("h").AddComponent<Host>();
  int done = -1;
  world.Step();
  host.StartRoutine(WaitThen(0, false, &done));
  EXPECT_EQ(done, -1);
  world.Step();
  EXPECT_EQ(done, 2);
}

TEST(RoutineTest, EndsWhenOwnerIsDeactivatedOrDestroyed) {
  World world;
  GameObject& a = world.CreateGameObject("a");
  GameObject& b = world.CreateGameObject("b");
  int na = 0, nb = 0;
  a.AddComponent<Host>().StartRoutine(CountFrames(&na));
  b.AddComponent<Host>().StartRoutine(CountFrames(&nb));
  world.Step();
  a.SetActive(false);
  world.Destroy(b);
  world.StepFrames(3);
  a.SetActive(true);
  world.StepFrames(3);
  EXPECT_EQ(na, 2);
  EXPECT_EQ(nb, 3);  // destruction waits for the end of the frame
}

Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("routine failed");
}

TEST(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
  CapturingLogSink log;
  World world;
  world.CreateGameObject("h").AddComponent<Host>().StartRoutine(Throws());
  world.StepFrames(3);
  EXPECT_EQ(log.Count(LogType::Error, "routine failed"), 1);
}

}  // namespace
