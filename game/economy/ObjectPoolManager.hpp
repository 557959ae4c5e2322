#pragma once
// ObjectPoolManager: the two object pools of the game, so the objects that
// come and go all the time while collecting and selling are reused instead
// of made and destroyed each time:
//   BrickPool      the bricks the tornado throws into the converter;
//   MoneyTextPool  the floating "+50$" texts of the collection payouts.
//
// A released object goes back under its pool's node (inactive), so objects
// a user parked inside a level survive that level's removal while held and
// are reused by the next one.
//
// Both are made in the manager's first frame (after it started listening)
// and live as long as the manager, which is the whole run; nothing empties
// them between levels. Both: get activates the object, release deactivates
// it and holds it, up to 150 held objects; a release beyond that destroys
// the object. Nothing is made ahead of the first get (the 100 of the default
// capacity only reserve room). There is no check against releasing an object
// twice: whoever got an object releases it once.
//
// Users release straight into the public pools: a brick at the end of its
// sell flight, the player actor a money text 2 s after showing it, and
// PooledObjects every brick still out when a level is set up.
#include <memory>
#include <vector>

#include "framework/Manager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "platform/pool/ObjectPool.hpp"

class ObjectPoolManager : public Vantorel::ManagerFramework::Manager<ObjectPoolManager> {
 public:
  using Pool = Platform::ObjectPool<Platform::Ref<Platform::GameObject>>;

  // Scene content: the brick template (carries PooledObjects, and Brick) and
  // the node new bricks are made under.
  Platform::Template brickPrefab;
  Platform::Ref<Platform::Transform> brickPoolParent;
  // Scene content: the floating money text template and its node.
  Platform::Template moneyTextPrefab;
  Platform::Ref<Platform::Transform> moneyTextPoolParent;
  // Kept for the scene's layout; no operation reads or writes them.
  std::vector<Platform::Ref<Platform::GameObject>> pooledBrickToRelease;
  std::vector<Platform::Ref<Platform::GameObject>> pooledMoneyTextToRelease;
  // Null before the manager's first frame.
  std::unique_ptr<Pool> BrickPool;
  std::unique_ptr<Pool> MoneyTextPool;

  // An active object from its pool, made under the pool's parent when the
  // pool holds none. It keeps the parent and pose it had when released; the
  // caller places it. Throws when called before the first frame (no pool) or
  // when the template is missing.
  Platform::GameObject& GetBrick();
  Platform::GameObject& GetMoneyText();

 protected:
  void MB_Start() override;

 private:
  // The brick pool is made by "InitMoneyPool": the name is kept as it stands.
  void InitMoneyPool();      // builds BrickPool
  void InitMoneyTextPool();  // builds MoneyTextPool
  std::unique_ptr<Pool> MakePool(const Platform::Template& recipe,
                                 const Platform::Ref<Platform::Transform>& parent);
};
