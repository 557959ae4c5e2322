#include "game/economy/ObjectPoolManager.hpp"

#include <string>

#include "platform/core/World.hpp"

namespace {

// Both pools hold up to maxSize returned objects; selling and payouts return
// each object within seconds, so in steady play nothing is made or destroyed.
constexpr int kDefaultCapacity = 100;
constexpr int kMaxSize = 150;

Platform::GameObject& Take(const std::unique_ptr<ObjectPoolManager::Pool>& pool,
                           const char* which) {
  if (!pool) {
    throw Platform::DeadReferenceError(
        std::string("ObjectPoolManager: ") + which +
        " does not exist yet; pooled objects can be taken once the manager has started.");
  }
  return *pool->Get();
}

}  // namespace

void ObjectPoolManager::MB_Start() {
  InitMoneyPool();
  InitMoneyTextPool();
}

void ObjectPoolManager::InitMoneyPool() {
  BrickPool = MakePool(brickPrefab, brickPoolParent);
}

void ObjectPoolManager::InitMoneyTextPool() {
  MoneyTextPool = MakePool(moneyTextPrefab, moneyTextPoolParent);
}

std::unique_ptr<ObjectPoolManager::Pool> ObjectPoolManager::MakePool(
    const Platform::Template& recipe, const Platform::Ref<Platform::Transform>& parent) {
  Platform::World& w = world();
  // The callbacks outlive nothing they capture: the pool dies with this
  // manager, the template is copied and the parent is a weak reference.
  return std::make_unique<Pool>(
      [&w, recipe, parent]() -> Platform::Ref<Platform::GameObject> {
        return w.Spawn(recipe, parent.Get());
      },
      [](const Platform::Ref<Platform::GameObject>& object) { object->SetActive(true); },
      [parent](const Platform::Ref<Platform::GameObject>& object) {
        object->SetActive(false);
        // A held object goes back under the pool's node: users park pooled
        // objects inside a level (a money text above the tornado), and one
        // held there would go with that level, so the next level would make
        // new ones instead of reusing them.
        if (parent) object->transform().SetParent(parent.Get(), true);
      },
      [&w](const Platform::Ref<Platform::GameObject>& object) {
        if (Platform::GameObject* live = object.Get()) w.Destroy(*live);
      },
      /*collectionCheck=*/false, kDefaultCapacity, kMaxSize);
}

Platform::GameObject& ObjectPoolManager::GetBrick() {
  return Take(BrickPool, "the brick pool");
}

Platform::GameObject& ObjectPoolManager::GetMoneyText() {
  return Take(MoneyTextPool, "the money text pool");
}
