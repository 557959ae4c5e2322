// Routines: the first step runs at once; next-frame, scaled and real-time
// waits; the routine ends with its owner; a routine or a condition may start
// and stop routines, its own included, and end its owner at any point.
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

// Ways a routine can end itself or its owner in the middle of a step.
enum class SelfEnd { DeactivateOwner, StopAllOfOwner, StopOwnHandle, DestroyOwner };

struct SelfEnder : Component {
  RoutineHandle handle;
};

Routine EndItself(SelfEnder* self, SelfEnd how, int* stepsAfter) {
  co_await NextFrame{};
  switch (how) {
    case SelfEnd::DeactivateOwner:
      self->gameObject().SetActive(false);
      break;
    case SelfEnd::StopAllOfOwner:
      self->StopRoutines();
      break;
    case SelfEnd::StopOwnHandle:
      self->StopRoutine(self->handle);
      break;
    case SelfEnd::DestroyOwner:
      self->world().Destroy(self->gameObject());
      break;
  }
  // The step goes on to its next wait on its own frame; only the frame's
  // release waits for the step to return.
  ++*stepsAfter;
  co_await NextFrame{};
  ++*stepsAfter;
}

TEST(RoutineTest, ARoutineCanEndItselfOrItsOwnerInTheMiddleOfAStep) {
  // Each way, the step runs on to its next wait and the routine ends there
  // (destruction itself waits for the end of the frame, and the routine with
  // it).
  for (SelfEnd how : {SelfEnd::DeactivateOwner, SelfEnd::StopAllOfOwner, SelfEnd::StopOwnHandle,
                      SelfEnd::DestroyOwner}) {
    SCOPED_TRACE(static_cast<int>(how));
    World world;
    auto& self = world.CreateGameObject("self").AddComponent<SelfEnder>();
    int stepsAfter = 0;
    self.handle = self.StartRoutine(EndItself(&self, how, &stepsAfter));
    world.StepFrames(4);
    EXPECT_EQ(stepsAfter, 1);
  }
}

Routine StopOwnRoutinesAtOnce(Component* self, int* steps) {
  ++*steps;
  self->StopRoutines();
  ++*steps;
  co_await NextFrame{};
  ++*steps;
}

TEST(RoutineTest, AFirstStepThatStopsItsOwnersRoutinesEndsTheRoutine) {
  World world;
  auto& host = world.CreateGameObject("h").AddComponent<Host>();
  int steps = 0;
  host.StartRoutine(StopOwnRoutinesAtOnce(&host, &steps));
  world.StepFrames(3);
  EXPECT_EQ(steps, 2);
}

// A condition that starts routines (the table grows under the pass), and one
// that stops its own routine while it is being asked.
Routine WaitForStarts(Component* self, int* started, int* done) {
  co_await WaitUntil{[self, started] {
    for (int i = 0; i < 64; ++i) {
      self->StartRoutine(CountFrames(started));
    }
    return true;
  }};
  ++*done;
}

Routine WaitThatStopsItself(Component* self, int* done) {
  co_await WaitUntil{[self] {
    self->StopRoutines();
    return true;
  }};
  ++*done;
}

TEST(RoutineTest, ConditionsMayStartAndStopRoutines) {
  World world;
  auto& starter = world.CreateGameObject("starter").AddComponent<Host>();
  auto& stopper = world.CreateGameObject("stopper").AddComponent<Host>();
  int started = 0, startsDone = 0, stopperDone = 0;
  starter.StartRoutine(WaitForStarts(&starter, &started, &startsDone));
  stopper.StartRoutine(WaitThatStopsItself(&stopper, &stopperDone));
  world.Step();
  EXPECT_EQ(startsDone, 1);
  EXPECT_EQ(started, 64);  // each new routine ran its first step only
  EXPECT_EQ(stopperDone, 0);
  world.Step();
  EXPECT_EQ(started, 128);
  EXPECT_EQ(stopperDone, 0);
}

TEST(RoutineTest, SwitchingTheOwnerOffAndOnInOneFrameStillEndsItsRoutines) {
  World world;
  GameObject& object = world.CreateGameObject("o");
  auto& host = object.AddComponent<Host>();
  int n = 0;
  host.StartRoutine(CountFrames(&n));
  world.Step();
  object.SetActive(false);
  object.SetActive(true);
  world.StepFrames(3);
  EXPECT_EQ(n, 2);
}

}  // namespace
