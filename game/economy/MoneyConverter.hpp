#pragma once
// MoneyConverter: the machine at the sell area. Each brick that lands in it
// ("MoneySpawn" [0] int on the LevelManager bus) is answered with a new
// money bill, made at spawnPos and sent into moneyArea, where it waits for
// the tornado. Its two cylinders spin all the time, in opposite directions.
//
// Bills are made new each time (not pooled); they remove themselves after
// their pickup, and the ones left go with the level (see Money).
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"

class MoneyConverter : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  Platform::Template moneyPrefab;
  Platform::Ref<Platform::Transform> spawnPos;
  Platform::Ref<Platform::Transform> moneyArea;
  Platform::Ref<Platform::Transform> cylinder1;
  Platform::Ref<Platform::Transform> cylinder2;

  // "MoneySpawn": [0] must be an int32.
  void SpawnMoney(Arguments& arguments);

 protected:
  void MB_Listen(bool status) override;
  void MB_Start() override;
};
