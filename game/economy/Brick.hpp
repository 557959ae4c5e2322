#pragma once
// Brick: one sold brick (five pieces of the tornado's load). The player
// actor takes it from the brick pool in the sell area and calls SellRoutine:
// the brick jumps in 0.5 s onto the landing point, then a haptic tick, one
// "MoneySpawn" [value] for the converter, and the brick goes back to the
// pool.
//
// Guard against holding a brick twice: when a new level is set up
// ("InitLevel") PooledObjects returns every brick still in flight to the
// pool. The brick then kills its own flight, so that flight never lands,
// never spawns a bill in the new level and never releases the brick a second
// time; and a landing releases only a brick that is still out of the pool.
#include <cstdint>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "platform/tween/Sequence.hpp"

class Brick : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  Platform::Ref<Platform::MeshView> renderer;  // not used by any operation
  Platform::Ref<Platform::TrailRenderer> trailRenderer;
  // Reported to the converter; authored on the template.
  std::int32_t value = 0;

  // Starts the flight to `pos` and returns at once; the caller has taken the
  // brick from the pool, placed it and freed it from any parent.
  void SellRoutine(Platform::Ref<Platform::Transform> pos);
  // True while a flight is under way.
  bool InFlight() const { return flight_.IsActive(); }

  void OnInitLevel(Arguments& args);

 protected:
  void MB_Listen(bool status) override;

 private:
  void Land();

  Platform::Sequence flight_;
};
