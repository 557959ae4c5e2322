// Callbacks that change what the World is walking: enable and disable
// callbacks that add or move children, destruction callbacks that add
// children or components to the dying subtree, a recipe that throws halfway,
// and a scene load asked for from inside a callback. Plus the order of enable
// and disable callbacks when an object is switched on again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

using Calls = std::vector<std::string>;

// The journal of the running test.
Calls* g_calls = nullptr;

// Records callbacks as "<object>.<callback>" and runs an optional action in
// one of them.
class Watcher : public Component {
 public:
  std::string label;  // recorded instead of the object's name when set
  std::function<void(Watcher&)> onAwake, onEnable, onDisable, onDestroy;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* what, const std::function<void(Watcher&)>& action) {
    // A call on a destroyed component says so instead of passing unseen.
    const bool alive = Ref<Watcher>(this).IsAlive();
    if (g_calls) {
      g_calls->push_back((label.empty() ? name() : label) + "." + what + (alive ? "" : "(freed)"));
    }
    if (action) action(*this);
  }
};

class EarlyWatcher : public Watcher {
 public:
  static constexpr ExecutionOrder executionOrder{-10};
};
class LateWatcher : public Watcher {
 public:
  static constexpr ExecutionOrder executionOrder{10};
};

int Count(const Calls& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class TreeChangeTest : public ::testing::Test {
 protected:
  TreeChangeTest() { g_calls = &calls; }
  ~TreeChangeTest() override { g_calls = nullptr; }
  template <class W = Watcher>
  W& Make(const std::string& name, Transform* parent = nullptr) {
    return world.CreateGameObject(name, parent).template AddComponent<W>();
  }
  Calls Take() {
    Calls out;
    out.swap(calls);
    return out;
  }

  CapturingLogSink log;
  World world;
  Calls calls;
};

// ---------------------------------------------------------------- (de)activation

TEST_F(TreeChangeTest, ChildrenMadeByAnEnableCallbackAreActiveAndEnabledOnce) {
  for (bool firstTime : {true, false}) {
    SCOPED_TRACE(firstTime ? "first activation" : "switched on again");
    Watcher& parent = Make("parent");
    Watcher& first = Make("first", &parent.transform());
    Make("second", &parent.transform());
    if (firstTime) {
      parent.gameObject().SetActive(false);
      first.gameObject().SetActive(false);
      first.gameObject().SetActive(true);
    } else {
      parent.gameObject().SetActive(false);
    }
    // Enough children to move the child list in memory while it is walked.
    bool made = false;
    first.onEnable = [&](Watcher&) {
      if (std::exchange(made, true)) return;
      for (int i = 0; i < 40; ++i) Make("made", &parent.transform());
    };
    Take();
    parent.gameObject().SetActive(true);
    const Calls got = Take();
    EXPECT_EQ(Count(got, "first.OnEnable"), 1);
    EXPECT_EQ(Count(got, "second.OnEnable"), 1);
    EXPECT_EQ(Count(got, "made.OnEnable"), 40);
    for (Transform* child : parent.transform().children()) {
      EXPECT_TRUE(child->gameObject().IsActiveInTree()) << child->gameObject().name();
    }
    world.Destroy(parent.gameObject());
    world.Step();
  }
}

TEST_F(TreeChangeTest, ADisableCallbackThatMovesAChildAwaySkipsNoOtherChild) {
  Watcher& parent = Make("parent");
  Watcher& moved = Make("moved", &parent.transform());
  Watcher& next = Make("next", &parent.transform());
  Watcher& last = Make("last", &parent.transform());
  moved.onDisable = [&](Watcher& self) { self.transform().SetParent(nullptr); };
  // A disable callback that adds a child to the object being switched off.
  last.onDisable = [&](Watcher&) { Make("late", &parent.transform()); };
  Take();
  parent.gameObject().SetActive(false);
  const Calls got = Take();
  EXPECT_EQ(Count(got, "next.OnDisable"), 1);
  EXPECT_EQ(Count(got, "last.OnDisable"), 1);
  EXPECT_FALSE(next.gameObject().IsActiveInTree());
  EXPECT_FALSE(last.gameObject().IsActiveInTree());
  // Moved out to the root, it is active again.
  EXPECT_TRUE(moved.gameObject().IsActiveInTree());
  EXPECT_TRUE(moved.isActiveAndEnabled());
  Transform* late = parent.transform().Find("late");
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(late->gameObject().IsActiveInTree());
  EXPECT_EQ(Count(got, "late.OnEnable"), 0);
}

TEST_F(TreeChangeTest, EnableAndDisableRunInExecutionOrderEveryTime) {
  // Attached latest first, and the earliest on a child.
  GameObject& root = world.CreateGameObject("root");
  root.SetActive(false);
  auto add = [&](Watcher& component, const char* label) { component.label = label; };
  add(root.AddComponent<LateWatcher>(), "late");
  add(root.AddComponent<Watcher>(), "plain");
  add(world.CreateGameObject("child", &root.transform()).AddComponent<EarlyWatcher>(), "early");
  const Calls firstTime{"early.Awake",    "plain.Awake",    "late.Awake",
                        "early.OnEnable", "plain.OnEnable", "late.OnEnable"};
  const Calls onAgain{"early.OnEnable", "plain.OnEnable", "late.OnEnable"};
  const Calls off{"early.OnDisable", "plain.OnDisable", "late.OnDisable"};
  root.SetActive(true);
  EXPECT_EQ(Take(), firstTime);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    root.SetActive(false);
    EXPECT_EQ(Take(), off);
    root.SetActive(true);
    EXPECT_EQ(Take(), onAgain);
  }
}

// ---------------------------------------------------------------- destruction

TEST_F(TreeChangeTest, ObjectsAndComponentsMadeWhileDyingGoWithTheSubtree) {
  Watcher& doomed = Make("doomed");
  Watcher& child = Make("child", &doomed.transform());
  Ref<GameObject> made;
  std::vector<Ref<Component>> added;
  child.onDestroy = [&](Watcher& self) {
    made = &world.CreateGameObject("made in OnDestroy", &doomed.transform());
    made->AddComponent<Watcher>();
    // Enough components to move the dying object's component list.
    for (int i = 0; i < 40; ++i) {
      Watcher& extra = self.gameObject().AddComponent<Watcher>();
      added.emplace_back(&extra);
    }
  };
  world.Destroy(doomed.gameObject());
  world.Step();
  EXPECT_FALSE(made.IsAlive());
  for (auto& r : added) EXPECT_FALSE(r.IsAlive());
  for (GameObject* o : world.AllGameObjects()) {
    EXPECT_EQ(o->transform().parent(), nullptr) << o->name() << " kept a parent";
  }
  EXPECT_EQ(Count(Take(), "made in OnDestroy.OnDestroy"), 1);
  EXPECT_EQ(world.AllGameObjects().size(), 0u);
  EXPECT_EQ(world.liveComponentCount(), 0u);
}

TEST_F(TreeChangeTest, AChildMovedOutOfADyingSubtreeLeavesNoDanglingChild) {
  Watcher& keeper = Make("keeper");
  Watcher& doomed = Make("doomed");
  Watcher& child = Make("child", &doomed.transform());
  child.onDisable = [&](Watcher& self) { self.transform().SetParent(&keeper.transform()); };
  world.Destroy(doomed.gameObject());
  world.Step();
  for (Transform* t : keeper.transform().children()) {
    EXPECT_TRUE(Ref<GameObject>(&t->gameObject()).IsAlive());
  }
  EXPECT_EQ(keeper.transform().childCount(), 0);
}

TEST_F(TreeChangeTest, AFailedRecipeLeavesNothingAndRunsNoCallbacks) {
  Watcher& existing = Make("existing");
  world.Step();
  Take();
  const size_t objectsBefore = world.AllGameObjects().size();
  const size_t componentsBefore = world.liveComponentCount();
  Template broken("Broken", [&](World& w) -> GameObject& {
    GameObject& root = w.CreateGameObject("half");
    root.AddComponent<Watcher>();
    w.CreateGameObject("half child", &root.transform()).AddComponent<Watcher>();
    // Hung under an object that lives on, then the recipe fails.
    w.CreateGameObject("stray", &existing.transform()).AddComponent<Watcher>();
    throw std::runtime_error("recipe failed");
  });
  EXPECT_THROW(world.Spawn(broken), std::runtime_error);
  EXPECT_EQ(world.AllGameObjects().size(), objectsBefore);
  EXPECT_EQ(world.liveComponentCount(), componentsBefore);
  EXPECT_EQ(existing.transform().childCount(), 0);
  world.StepFrames(2);
  EXPECT_EQ(Take(), Calls{});
  // Also inside an enclosing batch (a scene being built).
  world.LoadFirstScene([&](World& w) {
    Make("sibling");
    EXPECT_THROW(w.Spawn(broken), std::runtime_error);
  });
  EXPECT_EQ(Take(), (Calls{"sibling.Awake", "sibling.OnEnable"}));
  EXPECT_EQ(world.AllGameObjects().size(), objectsBefore + 1);
}

// ---------------------------------------------------------------- scene loads

TEST_F(TreeChangeTest, ASceneLoadAskedForByACallbackWaitsForTheCallbacksToEnd) {
  world.LoadFirstScene([&](World&) {
    Watcher& loader = Make("loader");
    loader.onAwake = [&](Watcher& self) {
      self.world().LoadScene("Next", [&](World&) { Make("next"); });
    };
    Make("other");
  });
  EXPECT_EQ(world.activeScene().name, "Next");
  EXPECT_EQ(Take(), (Calls{"loader.Awake", "other.Awake", "loader.OnEnable", "other.OnEnable",
                           "loader.OnDisable", "loader.OnDestroy", "other.OnDisable",
                           "other.OnDestroy", "next.Awake", "next.OnEnable"}));
}

}  // namespace
