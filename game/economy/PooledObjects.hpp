#pragma once
// PooledObjects: on the brick template. When a new level is set up
// ("InitLevel" on the LevelManager bus) a brick still out of the pool (in
// flight when the old level ended) goes back to the brick pool, so no brick
// of the old level is left in the new one.
//
// It listens from its creation until it is destroyed, also while its object
// sits inactive in the pool. Only an object active by its own flag is
// released: an inactive one is already held, and releasing it again would
// put it in the pool twice (the pool does not check). The parents' flags are
// not looked at.
//
// It always releases into the brick pool, whatever object it is on, so only
// the brick template should carry it.
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/MeshView.hpp"

class PooledObjects : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  // The object's renderer, looked up at creation; none when it has none.
  Platform::Ref<Platform::MeshView> _renderer;

  void OnInitLevel(Vantorel::ManagerFramework::Arguments& payload);

 protected:
  void MB_Awake() override;
  void MB_Listen(bool status) override;
};
