#include "game/economy/PooledObjects.hpp"

#include "game/economy/ObjectPoolManager.hpp"
#include "platform/core/Log.hpp"

using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::LevelManager;

void PooledObjects::MB_Awake() {
  // A brick's block is drawn by a child (it is larger than the brick's own
  // scale): the renderer is the object's own or else its first child's.
  _renderer = gameObject().FindInChildren<Platform::MeshView>(true);
}

void PooledObjects::MB_Listen(bool status) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  levels->SetSubscribed(status, "InitLevel",
                        Subscription<LevelManager>(this, &PooledObjects::OnInitLevel));
}

void PooledObjects::OnInitLevel(Vantorel::ManagerFramework::Arguments&) {
  if (!gameObject().IsActiveSelf()) return;
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  if (!pools || !pools->BrickPool) {
    // Content placed a pooled object where no brick pool runs; leaving it
    // alone keeps the other "InitLevel" handlers going.
    Platform::Debug::LogError("PooledObjects on '" + gameObject().name() +
                              "': there is no brick pool to return it to; put PooledObjects "
                              "only on objects taken from ObjectPoolManager.");
    return;
  }
  pools->BrickPool->Release(gameObject());
}
