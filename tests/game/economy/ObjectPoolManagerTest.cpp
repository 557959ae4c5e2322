// The brick and money text pools through the real manager: where new
// objects are made, reuse, the 150-object limit, the strays returned at
// every "InitLevel" and the failures before start or without a template.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "game/economy/ObjectPoolManager.hpp"
#include "game/economy/PooledObjects.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/render/MeshView.hpp"

using Platform::GameObject;
using Vantorel::Managers::LevelManager;

namespace {

// Stands in for LevelManager announcing a new level.
class LevelAnnouncer : public Vantorel::ManagerFramework::Actor<LevelManager> {
 public:
  using Actor::Push;
};

// Both templates carry PooledObjects here: the text one shows what happens
// to an object that should not carry it.
Platform::Template PooledTemplate(const char* name) {
  // The lambda keeps only the pointer and reads it each time the template is built, so the name
  // must outlive the template. The callers pass string literals, which do.
  return Platform::Template(name, [name](Platform::World& w) -> GameObject& {
    auto& root = w.CreateGameObject(name);
    root.AddComponent<Platform::MeshView>();
    root.AddComponent<PooledObjects>();
    return root;
  });
}

// A loaded and already started world with both pools, their parents and a sender for "InitLevel".
// Tests can call the pools as soon as the constructor returns.
struct PoolScene {
  explicit PoolScene(bool withTemplates = true) {
    world.LoadFirstScene([&](Platform::World& w) {
      w.CreateGameObject("LevelManager").AddComponent<LevelManager>();
      pools = &w.CreateGameObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
      // Without templates the pools still start, but a get then throws std::invalid_argument. The
      // parents below are set either way, so the template is the only difference between the two
      // kinds of scene.
      if (withTemplates) {
        pools->brickPrefab = PooledTemplate("Brick");
        pools->moneyTextPrefab = PooledTemplate("MoneyText");
      }
      pools->brickPoolParent = w.CreateGameObject("Bricks").transform();
      pools->moneyTextPoolParent = w.CreateGameObject("Texts").transform();
      announcer = &w.CreateGameObject("Announcer").AddComponent<LevelAnnouncer>();
    });
    // Start-up needs this step: a get made while the scene is still loading throws
    // DeadReferenceError, as the last test shows.
    world.Step();
  }
  void InitLevel() { announcer->Push("InitLevel"); }

  // Declared before world, so it is built first and destroyed last and covers the world's whole
  // life.
  Platform::CapturingLogSink log;
  Platform::World world;
  ObjectPoolManager* pools = nullptr;
  LevelAnnouncer* announcer = nullptr;
};

// Pointers to members let one test body run against either pool: (pools.*kind.get)() calls the
// getter and *(pools.*kind.pool) reaches the pool itself.
struct PoolKind {
  const char* name;
  GameObject& (ObjectPoolManager::*get)();
  std::unique_ptr<ObjectPoolManager::Pool> ObjectPoolManager::*pool;
  Platform::Ref<Platform::Transform> ObjectPoolManager::*parent;
};
const PoolKind kPools[] = {
    {"Brick", &ObjectPoolManager::GetBrick, &ObjectPoolManager::BrickPool,
     &ObjectPoolManager::brickPoolParent},
    {"MoneyText", &ObjectPoolManager::GetMoneyText, &ObjectPoolManager::MoneyTextPool,
     &ObjectPoolManager::moneyTextPoolParent},
};

}  // namespace

TEST(ObjectPoolManagerTest, FirstGetMakesOneUnderTheParentAndAReleasedOneComesBackActive) {
  for (const PoolKind& kind : kPools) {
    PoolScene scene;
    ObjectPoolManager& pools = *scene.pools;
    ObjectPoolManager::Pool& pool = *(pools.*kind.pool);
    EXPECT_EQ(pool.TotalCount(), 0) << kind.name << ": nothing made ahead of the first get";

    GameObject& first = (pools.*kind.get)();
    EXPECT_EQ(first.name(), std::string(kind.name) + "(Clone)");
    EXPECT_EQ(first.transform().parent(), (pools.*kind.parent).Get()) << kind.name;
    EXPECT_TRUE(first.IsActiveSelf());

    // Release switches the object off and keeps it. The next get must return that same address,
    // and the total stays at 1 because an object handed out is still counted.
    pool.Release(first);
    EXPECT_FALSE(first.IsActiveSelf()) << kind.name;
    GameObject& again = (pools.*kind.get)();
    EXPECT_EQ(&again, &first) << kind.name;
    EXPECT_TRUE(again.IsActiveSelf());
    EXPECT_EQ(pool.TotalCount(), 1);
  }
}

TEST(ObjectPoolManagerTest, AReleaseBeyondOneHundredFiftyHeldDestroysTheObject) {
  PoolScene scene;
  // Ref rather than a bare pointer, because a Ref can be asked whether its object still exists;
  // the check of out[150] below depends on that.
  std::vector<Platform::Ref<GameObject>> out;
  // Nothing is released inside this loop, so no get can reuse an object and all 151 are new.
  for (int i = 0; i < 151; ++i) out.emplace_back(scene.pools->GetBrick());
  // Released in the order they were made: the first 150 fill the pool and the last one, out[150],
  // finds it full.
  for (const auto& brick : out) scene.pools->BrickPool->Release(brick);
  scene.world.Step();

  EXPECT_EQ(scene.pools->BrickPool->HeldCount(), 150);
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(out[i]) << i;
  EXPECT_FALSE(out[150]) << "the 151st was destroyed, not held";
  // Its PooledObjects left the bus with it: a new level is set up cleanly.
  scene.InitLevel();
  EXPECT_EQ(scene.pools->BrickPool->HeldCount(), 150);
}

TEST(ObjectPoolManagerTest, InitLevelReturnsTheBricksStillOutAndNoHeldOneTwice) {
  PoolScene scene;
  ObjectPoolManager& pools = *scene.pools;
  GameObject& held = pools.GetBrick();
  GameObject& flying = pools.GetBrick();
  GameObject& parked = pools.GetBrick();
  pools.BrickPool->Release(held);
  // Active by its own flag under an inactive node: it still counts as out.
  auto& hidden = scene.world.CreateGameObject("Hidden");
  hidden.SetActive(false);
  parked.transform().SetParent(&hidden.transform());

  scene.InitLevel();
  EXPECT_FALSE(flying.IsActiveSelf());
  EXPECT_FALSE(parked.IsActiveSelf());
  // One brick was held before the event and two were out, so 1 + 2 = 3. Releasing the held one
  // again would break this count or the pool's own bookkeeping.
  EXPECT_EQ(pools.BrickPool->HeldCount(), 3) << "the held brick was not released again";

  // Three gets hand out three different bricks and make none.
  std::set<GameObject*> handedOut;
  // The set drops repeated addresses: a brick held twice would be handed out twice and leave fewer
  // than three entries.
  for (int i = 0; i < 3; ++i) handedOut.insert(&pools.GetBrick());
  EXPECT_EQ(handedOut.size(), 3u);
  EXPECT_EQ(pools.BrickPool->TotalCount(), 3);
}

// PooledObjects hands its object to the brick pool on "InitLevel", whichever pool made it. The
// text therefore leaves the money text pool's count at 0 and raises the brick pool's to 1.
TEST(ObjectPoolManagerTest, AMoneyTextWithPooledObjectsIsReturnedToTheBrickPool) {
  PoolScene scene;
  GameObject& text = scene.pools->GetMoneyText();
  scene.InitLevel();
  EXPECT_FALSE(text.IsActiveSelf());
  EXPECT_EQ(scene.pools->MoneyTextPool->HeldCount(), 0);
  EXPECT_EQ(scene.pools->BrickPool->HeldCount(), 1);
  EXPECT_EQ(&scene.pools->GetBrick(), &text) << "the next brick is the text";
}

TEST(ObjectPoolManagerTest, GetBeforeStartOrWithoutATemplateThrowsAndMakesNothing) {
  {
    Platform::CapturingLogSink log;
    Platform::World world;
    // The gets run inside the load callback, before any step, which is why this part builds its
    // own world instead of using PoolScene.
    world.LoadFirstScene([](Platform::World& w) {
      auto& pools = w.CreateGameObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
      EXPECT_THROW(pools.GetBrick(), Platform::DeadReferenceError);
      EXPECT_THROW(pools.GetMoneyText(), Platform::DeadReferenceError);
    });
  }
  PoolScene scene(/*withTemplates=*/false);
  EXPECT_THROW(scene.pools->GetBrick(), std::invalid_argument);
  // The failed get must leave the count at 0, with no half-made object recorded as being out.
  EXPECT_EQ(scene.pools->BrickPool->TotalCount(), 0);
}
