// The executor's split of every platform callback into an internal step and a
// game hook, the order of framework components across execution values, the
// per-frame dispatch mask, and the listening switch around quit.
#include <gtest/gtest.h>

#include "framework/Actor.hpp"
#include "framework/Manager.hpp"
#include "framework/MonoBehaviourExecutor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/framework/FrameworkProbe.hpp"

using namespace Vantorel::ManagerFramework;
using FrameworkTest::Calls;
using FrameworkTest::Note;

namespace ExecutorTestTypes {

// Records every internal step and hook.
class Probe : public MonoBehaviourExecutor {
 public:
  // Returned by _Awake. AddComponent on a running world wakes the component before it returns, so
  // a test that wants false has to set this inside a LoadFirstScene callback.
  bool awakeResult = true;

 protected:
  // Recorded before returning, so the journal shows the internal step even when a false result
  // keeps MB_Awake from running.
  bool _Awake() override {
    Note(*this, "_Awake");
    return awakeResult;
  }
  void _OnEnable() override { Note(*this, "_OnEnable"); }
  void _Start() override { Note(*this, "_Start"); }
  void _Update() override { Note(*this, "_Update"); }
  void _FixedUpdate() override { Note(*this, "_FixedUpdate"); }
  void _LateUpdate() override { Note(*this, "_LateUpdate"); }
  void _OnDisable() override { Note(*this, "_OnDisable"); }
  void _OnDestroy() override { Note(*this, "_OnDestroy"); }
  void _OnApplicationQuit() override { Note(*this, "_OnApplicationQuit"); }
  // The status is part of the recorded name, so comparing journals also checks which way listening
  // was switched.
  void _Listen(bool status) override { Note(*this, status ? "_Listen(true)" : "_Listen(false)"); }
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_OnEnable() override { Note(*this, "MB_OnEnable"); }
  void MB_Start() override { Note(*this, "MB_Start"); }
  void MB_Update() override { Note(*this, "MB_Update"); }
  void MB_FixedUpdate() override { Note(*this, "MB_FixedUpdate"); }
  void MB_LateUpdate() override { Note(*this, "MB_LateUpdate"); }
  void MB_OnDisable() override { Note(*this, "MB_OnDisable"); }
  void MB_OnDestroy() override { Note(*this, "MB_OnDestroy"); }
  void MB_OnApplicationQuit() override { Note(*this, "MB_OnApplicationQuit"); }
  void MB_Listen(bool status) override {
    Note(*this, status ? "MB_Listen(true)" : "MB_Listen(false)");
  }
};

// Takes the first-frame callback itself, as the camera manager does.
class OwnStart : public Probe {
 public:
  // Overrides the platform callback without calling the base version, so neither _Start nor
  // MB_Start is reached on the first frame.
  void Start() override { Note(*this, "Start(own)"); }
};

// Managers and actors at the game's execution values.
class PlainManager : public Manager<PlainManager> {
 protected:
  // This class declares no executionOrder and uses the inherited one; the order test expects that
  // to come before -32765.
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_Start() override { Note(*this, "MB_Start"); }
};
class LevelLike : public Manager<LevelLike> {
 public:
  // Lower values run earlier, so -32765 places this class just ahead of GameLike at -32764.
  static constexpr ExecutionOrder executionOrder{-32765};

 protected:
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_Start() override { Note(*this, "MB_Start"); }
};
class GameLike : public Manager<GameLike> {
 public:
  static constexpr ExecutionOrder executionOrder{-32764};

 protected:
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_Start() override { Note(*this, "MB_Start"); }
};
// Declares no order of its own, yet must run after its manager, even when the actor was created
// first.
class GameActor : public Actor<GameLike> {
 protected:
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_Start() override { Note(*this, "MB_Start"); }
  // Recorded so that the order test can see the actor being switched to listening before its own
  // MB_Awake.
  void MB_Listen(bool status) override {
    Note(*this, status ? "MB_Listen(true)" : "MB_Listen(false)");
  }
};

// Dispatch-mask cases.
class Nothing : public MonoBehaviourExecutor {};
// The empty body is enough: the mask depends on which functions a class overrides, not on what
// they do.
class HookUpdate : public MonoBehaviourExecutor {
 protected:
  void MB_Update() override {}
};
// Overrides the internal step and leaves MB_LateUpdate alone; either half must set the late-update
// bit.
class InternalLate : public MonoBehaviourExecutor {
 protected:
  void _LateUpdate() override {}
};
// Overrides the platform callback itself, bypassing both the internal step and the hook.
class PlatformUpdate final : public MonoBehaviourExecutor {
 public:
  void Update() override {}
};
// Declares nothing, so its update bit has to come from an override further up the class chain.
class InheritsHook : public HookUpdate {};
// The override is private, so the mask has to be worked out without naming the member from outside
// the class.
class PrivateFixed final : public MonoBehaviourExecutor {
 private:
  void MB_FixedUpdate() override {}
};
class Contacts : public MonoBehaviourExecutor {
 public:
  void OnTriggerBegin(Platform::Collider&) override {}
};

}  // namespace ExecutorTestTypes

using namespace ExecutorTestTypes;

// A new fixture is built for each test. The worlds are locals of the test bodies and die before
// these members, so steps recorded during a world's teardown still find a journal.
class ExecutorTest : public ::testing::Test {
 protected:
  Platform::CapturingLogSink log;
  FrameworkTest::Journal journal;
};

// Follows one component from waking to destruction. Take empties the journal, so each expectation
// covers only the steps since the previous one.
TEST_F(ExecutorTest, EachCallbackRunsItsInternalStepThenItsHook) {
  {
    Platform::World world;
    auto& object = world.CreateGameObject("p");
    Probe& probe = object.AddComponent<Probe>();
    EXPECT_EQ(journal.Take(), (Calls{"p._Awake", "p.MB_Awake", "p._OnEnable", "p.MB_OnEnable"}));
    world.Step(0.02f);
    world.Step(0.02f);
    // Two frames of 0.02 give two updates but one fixed step, which falls between the first late
    // update and the second update. The start pair appears once.
    EXPECT_EQ(journal.Take(),
              (Calls{"p._Start", "p.MB_Start", "p._Update", "p.MB_Update", "p._LateUpdate",
                     "p.MB_LateUpdate", "p._FixedUpdate", "p.MB_FixedUpdate", "p._Update",
                     "p.MB_Update", "p._LateUpdate", "p.MB_LateUpdate"}));
    probe.Listen(true);
    EXPECT_EQ(journal.Take(), (Calls{"p._Listen(true)", "p.MB_Listen(true)"}));
    world.Destroy(probe);
    world.Step(0.02f);
    Calls calls = journal.Take();
    // Compares only the last four entries, because per-frame steps may still be recorded in the
    // frame that destroys the component.
    Calls tail(calls.end() - 4, calls.end());
    EXPECT_EQ(tail, (Calls{"p._OnDisable", "p.MB_OnDisable", "p._OnDestroy", "p.MB_OnDestroy"}));
  }
}

TEST_F(ExecutorTest, AwakeReturningFalseSkipsTheHook) {
  Platform::World world;
  world.LoadFirstScene([](Platform::World& w) {
    // The flag is set after AddComponent and still takes effect, because components added in this
    // callback wake only once it has returned.
    w.CreateGameObject("p").AddComponent<Probe>().awakeResult = false;
  });
  Calls calls = journal.Take();
  // Checks the first entry and the absence of the hook, leaving open which other steps follow a
  // refused awake.
  EXPECT_EQ(calls.front(), "p._Awake");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.MB_Awake"), 0);
}

// Looks at itself while the quit runs: the component is gone once Shutdown
// returns, so what the test checks is recorded here.
class QuitWatcher : public Probe {
 public:
  // Must point at a live bool before the component is destroyed, since MB_OnDestroy writes through
  // it.
  bool* shuttingDownAtDestroy = nullptr;

 protected:
  void MB_OnDestroy() override {
    Probe::MB_OnDestroy();
    *shuttingDownAtDestroy = m_ShuttingDown;
    // Neither call may leave a trace: a listen entry from here would fail the loop at the end of
    // the quit test.
    Listen(true);
    Listen(false);
  }
};

TEST_F(ExecutorTest, QuitSetsShuttingDownFirstAndListenIsIgnoredFromThenOn) {
  Platform::World world;
  bool shuttingDownAtDestroy = false;
  world.CreateGameObject("p").AddComponent<QuitWatcher>().shuttingDownAtDestroy =
      &shuttingDownAtDestroy;
  world.Step();
  // Discards the awake and first-frame steps, so index 0 below is the first step of the quit
  // itself.
  journal.Take();
  world.Shutdown();
  Calls calls = journal.Take();
  // Stops the test here if there are fewer than two entries, because the next lines index them.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "p._OnApplicationQuit");
  EXPECT_EQ(calls[1], "p.MB_OnApplicationQuit");
  EXPECT_TRUE(shuttingDownAtDestroy);
  // Disable and destroy steps follow; no listen step among them.
  for (const std::string& call : calls) EXPECT_EQ(call.find("Listen"), std::string::npos) << call;
}

TEST_F(ExecutorTest, AClassTakingStartItselfReplacesBothStepsButKeepsTheOthers) {
  Platform::World world;
  world.CreateGameObject("o").AddComponent<OwnStart>();
  journal.Take();
  world.Step();
  // One own entry stands where the _Start and MB_Start pair would be; update and late update still
  // come in pairs.
  EXPECT_EQ(journal.Take(), (Calls{"o.Start(own)", "o._Update", "o.MB_Update", "o._LateUpdate",
                                   "o.MB_LateUpdate"}));
}

TEST_F(ExecutorTest, FrameworkComponentsRunInTheGamesExecutionOrder) {
  Platform::World world;
  // Created in the worst order: actor first, core manager made on demand.
  world.LoadFirstScene([](Platform::World& w) {
    w.CreateGameObject("actor").AddComponent<GameActor>();
    w.CreateGameObject("game").AddComponent<GameLike>();
    w.CreateGameObject("level").AddComponent<LevelLike>();
    w.CreateGameObject("plain").AddComponent<PlainManager>();
  });
  // Creation order was actor, game, level, plain. Waking order is the inherited manager value,
  // then -32765, then -32764, then the actor.
  EXPECT_EQ(journal.Take(), (Calls{"plain.MB_Awake", "level.MB_Awake", "game.MB_Awake",
                                   "actor.MB_Listen(true)", "actor.MB_Awake"}));
  // The core manager was created by the first manager and came first.
  EXPECT_NE(world.Find("[CoreManager]"), nullptr);
  // The first-frame steps must follow the same order as waking, again regardless of creation
  // order.
  world.Step();
  EXPECT_EQ(journal.Take(),
            (Calls{"plain.MB_Start", "level.MB_Start", "game.MB_Start", "actor.MB_Start"}));
}

// CallbacksOf works from the type alone, so the whole table is built without creating a component.
TEST(ExecutorDispatch, OnlyClassesWithSomethingToRunAreVisitedPerFrame) {
  using namespace Platform;
  struct Case {
    const char* name;
    uint32_t mask;
    uint32_t expected;
  };
  const Case cases[] = {
      {"nothing overridden", MonoBehaviourExecutor::CallbacksOf<Nothing>(), 0},
      {"hook", MonoBehaviourExecutor::CallbacksOf<HookUpdate>(), kCallbackUpdate},
      {"internal step", MonoBehaviourExecutor::CallbacksOf<InternalLate>(), kCallbackLateUpdate},
      {"platform callback", MonoBehaviourExecutor::CallbacksOf<PlatformUpdate>(), kCallbackUpdate},
      {"inherited hook", MonoBehaviourExecutor::CallbacksOf<InheritsHook>(), kCallbackUpdate},
      {"private override", MonoBehaviourExecutor::CallbacksOf<PrivateFixed>(),
       kCallbackFixedUpdate},
      {"contact message", MonoBehaviourExecutor::CallbacksOf<Contacts>(), kCallbackTrigger},
      // Managers have a first-frame step of their own (they start listening).
      {"manager", MonoBehaviourExecutor::CallbacksOf<PlainManager>(), kCallbackStart},
      {"actor with MB_Start", MonoBehaviourExecutor::CallbacksOf<GameActor>(), kCallbackStart},
  };
  // Masks are compared for equality, so a surplus bit fails just as a missing one does.
  for (const Case& c : cases) EXPECT_EQ(c.mask, c.expected) << c.name;

  // The World takes the mask from the class: a silent executor is never
  // called per frame.
  World world;
  auto& silent = world.CreateGameObject("s").AddComponent<Nothing>();
  // The same zero as in the first row, now read from a component that the world created.
  EXPECT_EQ(silent.callbackMask(), 0u);
}
