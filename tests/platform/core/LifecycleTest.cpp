// The lifecycle order: creation, enable, start, the frame phases, deferred
// destruction and quit, observed through a component that records every
// callback it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

// Points at the running test's list between SetUp and TearDown. It is null outside them, and
// Record then drops the call.
std::vector<std::string>* g_calls = nullptr;

void Record(const Component& c, const char* what) {
  if (g_calls) g_calls->push_back(c.name() + "." + what);
}

// Records every callback as "<object>.<callback>".
class Probe : public Component {
 public:
  void Awake() override { Record(*this, "Awake"); }
  void OnEnable() override { Record(*this, "OnEnable"); }
  void Start() override { Record(*this, "Start"); }
  void FixedUpdate() override { Record(*this, "FixedUpdate"); }
  void Update() override { Record(*this, "Update"); }
  void LateUpdate() override { Record(*this, "LateUpdate"); }
  void OnDisable() override { Record(*this, "OnDisable"); }
  void OnDestroy() override { Record(*this, "OnDestroy"); }
  void OnApplicationQuit() override { Record(*this, "OnApplicationQuit"); }
};

// Lower orders run first: -10 comes before a plain Probe, and 10 after it.
class EarlyProbe : public Probe {
 public:
  static constexpr ExecutionOrder executionOrder{-10};
};
// Declares nothing: inherits -10 from EarlyProbe.
class EarlierByInheritance : public EarlyProbe {};
class LateProbe : public Probe {
 public:
  static constexpr ExecutionOrder executionOrder{10};
};

class NoCallbacks : public Component {};

// Each test gets a new fixture, so its list starts empty. A World local to the test body ends
// before TearDown, so callbacks made while it shuts down are still recorded.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  // Returns what was recorded since the last call and empties the list, so each expectation covers
  // only the steps just before it.
  std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
  }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, SceneLoadRunsAllCreationThenEnableInExecutionOrder) {
  World world;
  // The objects are made out of execution order on purpose. "inherit" and "early" share -10, and
  // the expected order between them is that of their creation.
  world.LoadFirstScene([](World& w) {
    w.CreateGameObject("late").AddComponent<LateProbe>();
    w.CreateGameObject("plain").AddComponent<Probe>();
    w.CreateGameObject("inherit").AddComponent<EarlierByInheritance>();
    w.CreateGameObject("early").AddComponent<EarlyProbe>();
  });
  // All four Awake calls precede the first OnEnable; objects set up one by one would give
  // "late.Awake", "late.OnEnable" first.
  EXPECT_EQ(Take(),
            (Calls{"inherit.Awake", "early.Awake", "plain.Awake", "late.Awake", "inherit.OnEnable",
                   "early.OnEnable", "plain.OnEnable", "late.OnEnable"}));
  world.Step(0.02f);
  // Fixed steps come before the start phase, so nothing has started for them
  // in the first frame.
  EXPECT_EQ(Take(),
            (Calls{"inherit.Start", "early.Start", "plain.Start", "late.Start", "inherit.Update",
                   "early.Update", "plain.Update", "late.Update", "inherit.LateUpdate",
                   "early.LateUpdate", "plain.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedScaledTime) {
  World world;
  world.CreateGameObject("p").AddComponent<Probe>();
  world.Step(1.0f / 60.0f);
  // Calls Take, so counting one callback discards all the others recorded so far.
  auto count = [&](const std::string& what) {
    auto c = Take();
    return std::count(c.begin(), c.end(), what);
  };
  Take();
  // 1/60 s frames against 0.02 s steps: 5 steps in 6 frames.
  int fixed = 0;
  // The first frame left 1/60 s in the accumulator, too little for a step. Six more frames bring
  // it to 7/60 = 0.1167 s, which holds five steps of 0.02 s and leaves a rest.
  for (int i = 0; i < 6; ++i) {
    world.Step(1.0f / 60.0f);
    fixed += static_cast<int>(count("p.FixedUpdate"));
  }
  EXPECT_EQ(fixed, 5);
  // Unscaled, 0.1 s would be enough for several fixed steps, so a count of zero shows that scaled
  // time feeds them.
  world.time().timeScale = 0;
  world.Step(0.1f);
  EXPECT_EQ(count("p.FixedUpdate"), 0);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForCreationUntilFirstActivation) {
  World world;
  GameObject& parent = world.CreateGameObject("parent");
  parent.SetActive(false);
  GameObject& child = world.CreateGameObject("child", &parent.transform());
  // The child is active itself, but its parent is not, so even Awake is held back, and the step
  // below delivers nothing either.
  child.AddComponent<Probe>();
  world.Step();
  EXPECT_TRUE(Take().empty());
  // Awake and OnEnable arrive inside SetActive, without a frame in between. Later activations
  // bring only OnEnable, because Awake runs once.
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"child.Awake", "child.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(Take(), (Calls{"child.OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"child.OnEnable"}));
  world.Step();
  auto frame = Take();
  ASSERT_GE(frame.size(), 2u);
  // Activation does not deliver Start. It stays pending through the switching off and on, and
  // comes first in the next frame.
  EXPECT_EQ(frame[0], "child.Start");
}

// Adds several probes to its own object the first time it is enabled, so the
// object's component list grows while its activation walks it.
class Spawner : public Component {
 public:
  void OnEnable() override {
    Record(*this, "Spawner.OnEnable");
    // OnEnable comes again with each activation. Without this flag the parent's return below would
    // add eight more probes, and the counts of 8 would no longer hold.
    if (spawned_) return;
    spawned_ = true;
    for (int i = 0; i < 8; ++i) gameObject().AddComponent<Probe>();
  }
  bool spawned_ = false;
};

TEST_F(LifecycleTest, ComponentsAddedDuringActivationAndEnablingUnderAnInactiveParent) {
  World world;
  GameObject& parent = world.CreateGameObject("parent");
  GameObject& child = world.CreateGameObject("child", &parent.transform());
  child.SetActive(false);
  auto& spawner = child.AddComponent<Spawner>();
  world.Step();
  // Switching the component of an inactive object delivers nothing.
  spawner.SetEnabled(false);
  // The component ends up enabled again, so the activation below still reaches it.
  spawner.SetEnabled(true);
  EXPECT_TRUE(Take().empty());

  child.SetActive(true);
  auto calls = Take();
  // The spawner records under its own label, so its call is not counted among the probes'
  // "child.OnEnable". Exactly 1 and 8 mean that the walk neither misses a component added under it
  // nor visits one twice.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.Spawner.OnEnable"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.Awake"), 8);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.OnEnable"), 8);

  // Through the parent the object's activity changes too: everything follows.
  parent.SetActive(false);
  calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.OnDisable"), 8);
  // The same switch as above, now with the object itself active and only its parent off; it must
  // stay just as silent.
  spawner.SetEnabled(false);
  spawner.SetEnabled(true);
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  world.Step();
  calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.OnEnable"), 8);
  // No frame has run since the probes were made, so this step delivers their first and only Start.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.Start"), 8);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.Update"), 8);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallbacks) {
  World world;
  auto& p = world.CreateGameObject("p").AddComponent<Probe>();
  world.Step();
  Take();
  p.SetEnabled(false);
  EXPECT_EQ(Take(), (Calls{"p.OnDisable"}));
  world.Step();
  EXPECT_TRUE(Take().empty());
  p.SetEnabled(true);
  world.Step();
  auto frame = Take();
  // SetEnabled delivers OnEnable before the step begins, so it leads the list ahead of the frame
  // callbacks.
  EXPECT_EQ(frame.front(), "p.OnEnable");
  EXPECT_NE(std::find(frame.begin(), frame.end(), "p.Update"), frame.end());
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndTakesChildren) {
  World world;
  GameObject& parent = world.CreateGameObject("parent");
  parent.AddComponent<Probe>();
  GameObject& child = world.CreateGameObject("child", &parent.transform());
  child.AddComponent<Probe>();
  // Plain references would dangle after the destruction; a Ref can still be asked whether its
  // target lives.
  Ref<GameObject> parentRef(parent), childRef(child);
  world.Step();
  Take();
  world.Destroy(parent);
  EXPECT_TRUE(parentRef);  // still works until the end of the frame
  world.Step();
  auto frame = Take();
  // The frame's ordinary callbacks come first, as both objects still take part in it. The last
  // four entries are the destruction: the whole subtree is disabled before the first OnDestroy,
  // parent before child.
  Calls tail(frame.end() - 4, frame.end());
  EXPECT_EQ(tail,
            (Calls{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(parentRef == nullptr);
  // Following a dead Ref throws instead of reaching a destroyed object.
  EXPECT_THROW(parentRef->name(), DeadReferenceError);
}

TEST_F(LifecycleTest, ComponentsMadeDuringStartStartInTheSamePhase) {
  // Local to this test, and hides the Spawner above.
  struct Spawner : Component {
    void Start() override {
      Record(*this, "Start");
      gameObject().world().CreateGameObject("spawned").AddComponent<Probe>();
    }
  };
  World world;
  world.CreateGameObject("spawner").AddComponent<Spawner>();
  world.Step();
  auto frame = Take();
  // Gives the size of the list for a missing entry, so a Start that never came would fail the
  // second comparison below.
  auto pos = [&](const std::string& s) {
    return std::find(frame.begin(), frame.end(), s) - frame.begin();
  };
  EXPECT_LT(pos("spawner.Start"), pos("spawned.Start"));
  EXPECT_LT(pos("spawned.Start"), pos("spawned.Update"));
}

TEST_F(LifecycleTest, QuitCallsQuitThenDestroysEverythingInReverseOrder) {
  {
    // The inner block ends the world while the fixture still records; quitting is what its
    // destructor does.
    World world;
    world.LoadFirstScene([](World& w) {
      w.CreateGameObject("early").AddComponent<EarlyProbe>();
      w.CreateGameObject("late").AddComponent<LateProbe>();
    });
    world.Step();
    Take();
  }
  // Quit runs in execution order, the teardown in reverse, and every OnDisable comes before the
  // first OnDestroy.
  EXPECT_EQ(Take(), (Calls{"early.OnApplicationQuit", "late.OnApplicationQuit", "late.OnDisable",
                           "early.OnDisable", "late.OnDestroy", "early.OnDestroy"}));
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Declared before the world, so it is destroyed after it and is still there while the world
  // shuts down.
  CapturingLogSink log;
  World world;
  world.CreateGameObject("thrower").AddComponent<Thrower>();
  world.CreateGameObject("after").AddComponent<Probe>();
  world.Step();
  world.Step();
  // Two frames give two messages: a component that throws is called again in the next frame, not
  // switched off.
  EXPECT_EQ(log.Count(LogType::Error, "during Update: boom"), 2);
  EXPECT_TRUE(log.Contains("Thrower on 'thrower'"));
  auto frame = Take();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "after.Update"), 2);
}

TEST_F(LifecycleTest, DispatchSkipsClassesWithoutTheCallback) {
  EXPECT_EQ(Component::CallbacksOf<NoCallbacks>(), 0u);
  // Being constexpr, the mask is worked out from the class at compile time, with no object needed.
  // Probe overrides no trigger callback, so that bit stays clear.
  constexpr uint32_t probe = Component::CallbacksOf<Probe>();
  EXPECT_TRUE(probe & kCallbackUpdate);
  EXPECT_TRUE(probe & kCallbackStart);
  EXPECT_FALSE(probe & kCallbackTrigger);
}

TEST_F(LifecycleTest, LoadSceneKeepsPersistentObjectsAndNotifies) {
  World world;
  GameObject& keep = world.CreateGameObject("keep");
  world.KeepAcrossScenes(keep);
  GameObject& lose = world.CreateGameObject("lose");
  Ref<GameObject> keepRef(keep), loseRef(lose);
  std::vector<std::string> seen;
  world.AddActiveSceneChanged(
      &seen, [&](const Scene& a, const Scene& b) { seen.push_back(a.name + "->" + b.name); });
  world.LoadScene("Second", [](World& w) { w.CreateGameObject("new"); });
  // No step is needed: the old scene's object is gone when LoadScene returns.
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(loseRef);
  // "Main" is the name of the scene a world has before it loads another.
  EXPECT_EQ(seen, (std::vector<std::string>{"Main->Second"}));
  EXPECT_NE(world.Find("new"), nullptr);
}

TEST_F(LifecycleTest, InstantiateRunsTheRecipeAsOneBatch) {
  Template recipe("_Level 1", [](World& w) -> GameObject& {
    GameObject& root = w.CreateGameObject("root");
    w.CreateGameObject("a", &root.transform()).AddComponent<LateProbe>();
    w.CreateGameObject("b", &root.transform()).AddComponent<EarlyProbe>();
    return root;
  });
  World world;
  // The position goes to the root. The child "a" has no offset of its own, so its world position
  // below is also (1, 2, 3).
  GameObject& clone = world.Spawn(recipe, nullptr, {1, 2, 3}, Math::Identity());
  EXPECT_EQ(recipe.name(), "_Level 1");
  EXPECT_EQ(clone.name(), "_Level 1(Clone)");
  // "a" is made first but has order 10, against -10 for "b". If AddComponent ran the callbacks at
  // once, "a.Awake" and "a.OnEnable" would lead.
  EXPECT_EQ(Take(), (Calls{"b.Awake", "a.Awake", "b.OnEnable", "a.OnEnable"}));
  EXPECT_EQ(clone.transform().GetChild(0).position(), Vector3(1, 2, 3));
}

}  // namespace
