// How tweens end: destroyed targets, kills with and without completing,
// kills from inside callbacks, stale handles, bad input, throwing callbacks,
// and the static entry points.
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.hpp"

using namespace Platform;
using TweenTesting::Near;

namespace {

class TweenLifetimeTest : public TweenTesting::TweenFixture {};

// A target destroyed mid-flight (the object goes at the end of the frame)
// kills its tween silently: no callback, no log line, nothing touches it.
TEST_F(TweenLifetimeTest, ATweenWhoseTargetIsDestroyedDiesQuietly) {
  struct Case {
    const char* name;
    std::function<Tween(GameObject&, int& calls)> make;
  };
  const Case cases[] = {
      {"move",
       [&](GameObject& go, int& calls) {
         return engine.Move(go.transform(), {5, 0, 0}, 1.0f).Then([&] { ++calls; });
       }},
      {"sequence",
       [&](GameObject& go, int& calls) {
         return engine.NewSequence()
             .Append(engine.Scale(go.transform(), Vector3(0.0f), 1.0f))
             .Call([&] { ++calls; })
             .Then([&] { ++calls; });
       }},
      {"generic tied to its object",
       [&](GameObject& go, int& calls) {
         Transform* t = &go.transform();
         return engine
             .Animate([t] { return t->localPosition().x; },
                      [t](float x) {
                        t->SetLocalPosition({x, 0, 0});
                      },
                      3.0f, 1.0f)
             .BindTo(go)
             .EachStep([&] { ++calls; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& go = world.CreateGameObject("doomed");
    int calls = 0;
    Tween t = c.make(go, calls);
    Run(0.25f);
    world.Destroy(go);
    world.Step();  // the object goes at the end of this frame
    const int before = calls;
    Run(1.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls, before);
    EXPECT_EQ(engine.ActiveCount(), 0);
    t.Kill(true);  // a dead handle: nothing happens
  }
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(TweenLifetimeTest, KillWithCompleteJumpsToTheEnd) {
  struct Case {
    const char* name;
    float runFirst;  // seconds before the kill (0: not started yet)
    int loops;
    Vector3 expected;
  };
  const Case cases[] = {
      {"not started", 0.0f, 1, {4, 0, 0}},
      {"mid-flight", 0.3f, 1, {4, 0, 0}},
      {"endless: end of the current loop", 1.3f, -1, {12, 0, 0}},  // incremental, 3rd loop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = MakeTransform("t");
    int completions = 0;
    Tween move =
        engine.LocalMove(t, {4, 0, 0}, 0.5f).Loop(c.loops, LoopType::Incremental).Then([&] {
          ++completions;
        });
    Run(c.runFirst);
    move.Kill(true);
    EXPECT_TRUE(Near(t.localPosition(), c.expected));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(move.IsActive());
    move.Kill(true);  // again: nothing more
    Run(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Near(t.localPosition(), c.expected));
  }

  // Without completing, it stays where it was and Then never runs.
  Transform& t = MakeTransform("t");
  bool completed = false;
  Tween move =
      engine.LocalMove(t, {4, 0, 0}, 1.0f).WithEase(Ease::Linear).Then([&] { completed = true; });
  Run(0.5f);
  move.Kill();
  Run(1.0f);
  EXPECT_TRUE(Near(t.localPosition(), {2, 0, 0}));
  EXPECT_FALSE(completed);
}

TEST_F(TweenLifetimeTest, KillWithCompleteFinishesASequenceInOrder) {
  Transform& a = MakeTransform("a");
  Transform& b = MakeTransform("b");
  std::vector<std::string> order;
  Sequence seq = engine.NewSequence()
                     .Call([&] { order.push_back("first"); })
                     .Append(engine.LocalMove(a, {1, 0, 0}, 1.0f))
                     .Call([&] { order.push_back("middle"); })
                     .Append(engine.Scale(b, Vector3(3.0f), 1.0f))
                     .Then([&] { order.push_back("complete"); });
  Run(0.5f);
  seq.Kill(true);
  EXPECT_TRUE(Near(a.localPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(b.localScale(), Vector3(3.0f)));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "middle", "complete"}));
}

TEST_F(TweenLifetimeTest, CallbacksMayKillTweensThemselvesIncluded) {
  // Killed by its own EachStep: no more updates, no Then.
  float v = 0;
  int updates = 0;
  bool completed = false;
  Tween self;
  self = engine.Animate(v, 1.0f, 1.0f)
             .EachStep([&] {
               if (++updates == 3) self.Kill();
             })
             .Then([&] { completed = true; });

  // A completes B from A's Then; B's Then runs inside that kill.
  std::vector<std::string> order;
  float bv = 0;
  Tween b = engine.Animate(bv, 5.0f, 10.0f).Then([&] { order.push_back("b"); });
  engine.Animate(v, 1.0f, 0.1f).Then([&] {
    order.push_back("a");
    b.Kill(true);
    order.push_back("a done");
  });

  // A sequence callback kills its sequence: the later callbacks do not run.
  int later = 0;
  Sequence seq;
  seq =
      engine.NewSequence().Call([&] { seq.Kill(); }).Call([&] { ++later; }).Then([&] { ++later; });

  Run(0.5f);
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(completed);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a done"}));
  EXPECT_FLOAT_EQ(bv, 5.0f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(engine.ActiveCount(), 0);
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(TweenLifetimeTest, AnEachStepMayReplaceItself) {
  float v = 0;
  std::vector<int> calls;
  Tween t;
  t = engine.Animate(v, 1.0f, 1.0f).EachStep([&] {
    calls.push_back(1);
    t.EachStep([&] { calls.push_back(2); });
  });
  Run(3.0f / 60.0f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenLifetimeTest, HandlesAreGenerationChecked) {
  float a = 0, b = 0;
  Tween old = engine.Animate(a, 1.0f, 0.1f);
  Run(0.2f);
  EXPECT_FALSE(old.IsActive());
  const size_t slots = engine.SlotCount();
  Tween fresh = engine.Animate(b, 1.0f, 1.0f);  // reuses the finished tween's slot
  EXPECT_EQ(engine.SlotCount(), slots);
  old.Kill();
  old.WithEase(Ease::Linear).Loop(5).Then([] { FAIL(); });
  EXPECT_TRUE(fresh.IsActive());
  Run(1.0f);
  EXPECT_FLOAT_EQ(b, 1.0f);

  // A default handle and a handle that outlived its World are inert.
  Tween none;
  none.Kill(true);
  EXPECT_FALSE(none.IsActive());
  Tween orphan;
  {
    World other;
    float c = 0;
    orphan = other.Service<TweenEngine>().Animate(c, 1.0f, 1.0f);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive());
  orphan.Kill(true);
}

// Bad input logs one clear line and yields an inactive handle (or, for a
// bad duration, a tween that ends at once); later frames run as usual.
TEST_F(TweenLifetimeTest, BadInputIsReportedAndLaterFramesAreFine) {
  GameObject& gone = world.CreateGameObject("gone");
  Ref<Transform> dead(gone.transform());
  world.Destroy(gone);
  world.Step();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float f = 0;

  struct Case {
    const char* name;
    std::function<Tween()> make;
    LogType type;
    const char* text;
  };
  const Case cases[] = {
      {"null target",
       [&] {
         return engine.Move(nullptr, {1, 0, 0}, 1);
       },
       LogType::Error, "missing or destroyed"},
      {"destroyed target", [&] { return engine.Scale(dead, Vector3(1.0f), 1); }, LogType::Error,
       "missing or destroyed"},
      {"NaN end",
       [&] {
         return engine.LocalMove(MakeTransform(), {nan, 0, 0}, 1);
       },
       LogType::Error, "not a number"},
      {"NaN angles",
       [&] {
         return engine.Rotate(MakeTransform(), {0, nan, 0}, 1, RotateMode::Shortest, true);
       },
       LogType::Error, "not a number"},
      {"NaN float end", [&] { return engine.Animate(f, nan, 1); }, LogType::Error, "not a number"},
      {"empty setter",
       [&] { return engine.Animate([] { return 0.0f; }, std::function<void(float)>(), 1.0f, 1); },
       LogType::Error, "getter or the setter is empty"},
      {"bad axis", [&] { return engine.MoveAxis(MakeTransform(), 3, 1, 1, true); }, LogType::Error,
       "axis 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Tween t = c.make();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.Count(c.type, c.text), 1);
    world.Step();
  }

  // A negative duration counts as 0: the tween ends at its first update.
  // The error line comes once, not for every such tween.
  log.Clear();
  Transform& t = MakeTransform();
  int completions = 0;
  engine.LocalMove(t, {1, 2, 3}, -1.0f).Then([&] { ++completions; });
  engine.Animate(f, 7.0f, -5.0f).Then([&] { ++completions; });
  world.Step();
  EXPECT_TRUE(Near(t.localPosition(), {1, 2, 3}));
  EXPECT_FLOAT_EQ(f, 7.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(log.Count(LogType::Error, "negative"), 1);
  EXPECT_EQ(log.entries.size(), 1u);

  // And the engine goes on as usual.
  log.Clear();
  engine.LocalMove(t, {0, 0, 0}, 0.5f);
  Run(0.5f);
  EXPECT_TRUE(Near(t.localPosition(), {0, 0, 0}));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TweenLifetimeTest, AThrowingCallbackIsLoggedAndTheOthersRun) {
  float a = 0, b = 0, c = 0;
  bool ran = false;
  engine.Animate(a, 1.0f, 0.1f).Then([] { throw std::runtime_error("boom"); });
  engine.Animate(b, 1.0f, 0.1f).Then([&] { ran = true; });
  engine.Animate([] { return 0.0f; }, [](float) { throw std::runtime_error("setter"); }, 1.0f,
                 1.0f);
  engine.Animate(c, 1.0f, 0.2f);
  Run(0.2f);
  EXPECT_TRUE(ran);
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_EQ(log.Count(LogType::Error, "Then: boom"), 1);
  EXPECT_EQ(log.Count(LogType::Error, "setter"), 1);  // and the throwing tween was dropped
  EXPECT_EQ(engine.ActiveCount(), 0);
}

// Game code reaches the engine of the current World without a reference.
TEST_F(TweenLifetimeTest, StaticEntryPointsUseTheCurrentWorld) {
  Transform& here = MakeTransform("here");
  Tweens::LocalMoveX(here, 2.0f, 0.5f);
  {
    World other;
    Transform& there = other.CreateGameObject("there").transform();
    Tweens::Scale(there, 2.0f, 0.5f).WithEase(Ease::Linear);
    EXPECT_EQ(engine.ActiveCount(), 1);
    for (int i = 0; i < 30; ++i) other.Step();
    EXPECT_TRUE(Near(there.localScale(), Vector3(2.0f)));
  }
  // Back to this World once the other one is gone.
  Tweens::LocalMoveY(here, 3.0f, 0.5f);
  EXPECT_EQ(engine.ActiveCount(), 2);
  EXPECT_EQ(Tweens::Kill(here), 2);
  Tween later = Tweens::After(0.1f, [] {});
  EXPECT_TRUE(later.IsActive());
  Run(0.5f);
  EXPECT_TRUE(Near(here.localPosition(), {0, 0, 0}));
}

// Killing by target reaches that target's tweens only: the others, targeted
// or not, play on to their ends.
TEST_F(TweenLifetimeTest, KillingByTargetLeavesOtherTargetsTweensPlaying) {
  Transform& killed = MakeTransform("killed");
  Transform& other = MakeTransform("other");
  Tween a1 = Tweens::LocalMoveX(killed, 2.0f, 0.5f);
  Tween a2 = Tweens::Scale(killed, 3.0f, 0.5f);
  Tween b1 = Tweens::LocalMoveX(other, 4.0f, 0.5f);
  Tween b2 = Tweens::Scale(other, 5.0f, 0.5f);
  int untargetedDone = 0;
  engine.After(0.25f, [&] { ++untargetedDone; });
  Run(0.1f);
  EXPECT_EQ(engine.Kill(killed), 2);
  EXPECT_FALSE(a1.IsActive());
  EXPECT_FALSE(a2.IsActive());
  EXPECT_TRUE(b1.IsActive());
  EXPECT_TRUE(b2.IsActive());
  const Vector3 stoppedAt = killed.localPosition();
  Run(0.6f);
  EXPECT_TRUE(Near(killed.localPosition(), stoppedAt));
  EXPECT_TRUE(Near(other.localPosition(), {4.0f, 0, 0}));
  EXPECT_TRUE(Near(other.localScale(), Vector3(5.0f)));
  EXPECT_EQ(untargetedDone, 1);
  EXPECT_EQ(engine.Kill(killed), 0);
}

}  // namespace
