// Liveness through Ref, run-wide statics, the random generator and time.
#include <gtest/gtest.h>

#include "platform/core/RunScoped.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

struct Marker : Component {};
struct SubMarker : Marker {};

TEST(ObjectTest, RefToDestroyedComponentReadsAsNoneAndSlotReuseDoesNotRevive) {
  World world;
  GameObject& go = world.CreateGameObject("a");
  Ref<Marker> ref = &go.AddComponent<Marker>();
  Ref<Component> base = ref;
  EXPECT_TRUE(ref);
  EXPECT_TRUE(base == ref);
  world.Destroy(*ref);
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(base);
  EXPECT_EQ(go.Get<Marker>(), nullptr);
  // A new object may take the freed slot; the old Ref must stay dead.
  world.CreateGameObject("b").AddComponent<Marker>();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

// The message is what a developer reads in the error log when a callback used
// a reference to something already gone: it names the reference's class and
// says how to avoid it.
std::string DeadReferenceMessage(const auto& ref) {
  try {
    (void)*ref;
  } catch (const DeadReferenceError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ObjectTest, DeadReferenceErrorNamesTheClassAndTheFix) {
  World world;
  GameObject& go = world.CreateGameObject("a");
  Ref<Marker> marker = &go.AddComponent<Marker>();
  Ref<GameObject> object = go;
  world.Destroy(go);
  world.Step();
  const std::string tail =
      " has been destroyed but you are still trying to access it. Check the reference before "
      "using it (it reads as none once its target is destroyed).";
  EXPECT_EQ(DeadReferenceMessage(marker), "The object of type Marker" + tail);
  EXPECT_EQ(DeadReferenceMessage(object), "The object of type GameObject" + tail);
  EXPECT_THROW(marker->enabled(), DeadReferenceError);
}

TEST(ObjectTest, FindingComponents) {
  World world;
  GameObject& root = world.CreateGameObject("root");
  GameObject& child = world.CreateGameObject("child", &root.transform());
  child.AddComponent<SubMarker>();
  GameObject& hidden = world.CreateGameObject("hidden", &root.transform());
  hidden.AddComponent<Marker>();
  hidden.SetActive(false);
  EXPECT_NE(child.Get<Marker>(), nullptr);  // first of T or derived
  EXPECT_EQ(root.FindAllInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.FindAllInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(child.FindInParents<Transform>(), &child.transform());
  EXPECT_EQ(world.FindAll<Marker>().size(), 1u);  // active objects only
}

RunScoped<int> g_counter{7};

TEST(ObjectTest, RunScopedValuesResetWhenTheWorldEnds) {
  {
    World world;
    *g_counter = 42;
  }
  EXPECT_EQ(*g_counter, 7);
}

TEST(ObjectTest, RandomRangeIsClosedAndSeedReproduces) {
  RandomGenerator a(123), b(123);
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = a.Range(0.0f, 1.0f);
    EXPECT_EQ(v, b.Range(0.0f, 1.0f));
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(ObjectTest, DeltaTimeIsScaledAndClamped) {
  World world;
  world.time().timeScale = 2;
  world.Step(1.0f);  // clamped to 1/3 s, then doubled
  EXPECT_NEAR(Time::deltaTime(), 2.0f / 3.0f, 1e-6);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  EXPECT_NEAR(Time::RealSecondsSinceStart(), 1.0f, 1e-6);
  EXPECT_EQ(Time::frameCount(), 1);
}

}  // namespace
