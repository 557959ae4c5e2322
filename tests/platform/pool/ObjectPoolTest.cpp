// ObjectPool: get and release with the game's pool settings (scene objects
// shown on get, hidden on release, destroyed beyond the maximum size), the
// collection check, counts, Clear, failures.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/pool/ObjectPool.hpp"

using namespace Platform;

namespace {

// A pool of bricks set up like the game's: made under a parent node, shown
// on get, hidden on release, destroyed through the World.
class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPool<GameObject*> MakePool(bool collectionCheck, int maxSize) {
    return ObjectPool<GameObject*>(
        [this] {
          ++created;
          return &world.CreateGameObject("Brick", &parent);
        },
        [](GameObject* const& go) { go->SetActive(true); },
        [this](GameObject* const& go) {
          ++releases;
          go->SetActive(false);
        },
        [this](GameObject* const& go) {
          ++destroyed;
          world.Destroy(*go);
        },
        collectionCheck, 100, maxSize);
  }

  CapturingLogSink log;
  World world;
  Transform& parent = world.CreateGameObject("BrickPool").transform();
  int created = 0, releases = 0, destroyed = 0;
};

TEST_F(ObjectPoolTest, FirstGetCreatesAndAReleasedObjectComesBackActive) {
  auto pool = MakePool(false, 150);
  EXPECT_EQ(pool.TotalCount(), 0);  // the capacity only reserves room
  EXPECT_EQ(created, 0);

  GameObject* brick = pool.Get();
  EXPECT_EQ(brick->transform().parent(), &parent);
  EXPECT_TRUE(brick->IsActiveSelf());
  EXPECT_EQ(pool.ActiveCount(), 1);

  brick->transform().SetLocalPosition({4, 5, 6});
  pool.Release(brick);
  EXPECT_FALSE(brick->IsActiveSelf());
  EXPECT_EQ(pool.HeldCount(), 1);
  EXPECT_EQ(pool.ActiveCount(), 0);

  GameObject* again = pool.Get();
  EXPECT_EQ(again, brick);
  EXPECT_TRUE(again->IsActiveSelf());
  EXPECT_EQ(again->transform().localPosition(), Vector3(4, 5, 6));  // kept as released
  EXPECT_EQ(created, 1);
  EXPECT_EQ(pool.TotalCount(), 1);
}

TEST_F(ObjectPoolTest, ReleasesBeyondTheMaximumSizeAreDestroyed) {
  auto pool = MakePool(false, 3);
  std::vector<GameObject*> out;
  for (int i = 0; i < 5; ++i) out.push_back(pool.Get());
  for (GameObject* go : out) pool.Release(go);
  EXPECT_EQ(releases, 5);  // on-release runs for every release, kept or not
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(pool.HeldCount(), 3);
  EXPECT_EQ(pool.TotalCount(), 3);
  world.Step();  // the destroyed two are gone at the end of the frame
  EXPECT_EQ(world.AllGameObjects().size(), 1u + 3u);  // the pool's parent node and the 3 held
}

// With the check, a double release is refused and the object can only be
// handed out once; without it (the game's setting) the pool holds it twice,
// which is why callers must release once per get.
TEST_F(ObjectPoolTest, CollectionCheckRefusesADoubleRelease) {
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check ? "check on" : "check off");
    log.Clear();
    releases = 0;
    auto pool = MakePool(check, 150);
    GameObject* a = pool.Get();
    GameObject* b = pool.Get();
    pool.Release(a);
    pool.Release(a);
    pool.Release(b);
    std::set<GameObject*> handedOut = {pool.Get(), pool.Get(), pool.Get()};
    if (check) {
      EXPECT_EQ(log.Count(LogType::Error, "already holds"), 1);
      EXPECT_EQ(releases, 2);
      EXPECT_EQ(handedOut.size(), 3u);  // a, b and a new one
      EXPECT_EQ(pool.TotalCount(), 3);
    } else {
      EXPECT_TRUE(log.entries.empty());
      EXPECT_EQ(releases, 3);
      EXPECT_EQ(handedOut.size(), 2u);  // a came out twice
    }
  }
}

TEST_F(ObjectPoolTest, ClearDestroysTheHeldObjectsOnly) {
  auto pool = MakePool(true, 150);
  GameObject* kept = pool.Get();
  pool.Release(pool.Get());
  pool.Release(pool.Get());  // the same one again
  GameObject* extra = pool.Get();
  pool.Release(extra);
  pool.Clear();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(pool.HeldCount(), 0);
  EXPECT_EQ(pool.ActiveCount(), 1);
  EXPECT_TRUE(kept->IsActiveSelf());
}

TEST_F(ObjectPoolTest, AFailingCreateLeavesTheCountsRight) {
  bool fail = true;
  ObjectPool<int> pool([&]() -> int {
    if (fail) throw std::invalid_argument("Spawn: the template is empty.");
    return 7;
  });
  EXPECT_THROW(pool.Get(), std::invalid_argument);
  EXPECT_EQ(pool.TotalCount(), 0);
  fail = false;
  EXPECT_EQ(pool.Get(), 7);
  EXPECT_EQ(pool.TotalCount(), 1);

  EXPECT_THROW(ObjectPool<int>([] { return 0; }, nullptr, nullptr, nullptr, true, 10, 0),
               std::invalid_argument);
  EXPECT_THROW(ObjectPool<int>(nullptr), std::invalid_argument);
}

// A held object destroyed by someone else (a scene change) is never handed out.
TEST_F(ObjectPoolTest, ARefPoolDropsHeldObjectsDestroyedElsewhere) {
  ObjectPool<Ref<GameObject>> pool(
      [this] { return Ref<GameObject>(world.CreateGameObject("Text")); },
      [](const Ref<GameObject>& go) { go->SetActive(true); },
      [](const Ref<GameObject>& go) { go->SetActive(false); });
  Ref<GameObject> first = pool.Get();
  pool.Release(first);
  world.Destroy(*first);
  world.Step();
  Ref<GameObject> next = pool.Get();
  EXPECT_TRUE(next.IsAlive());
  EXPECT_FALSE(next == first);
  EXPECT_EQ(pool.TotalCount(), 1);
}

}  // namespace
