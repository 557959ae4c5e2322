#pragma once
// PlayerActor: the tornado's game logic, next to CharacterMovement on the
// tornado's root.
//
// Its power, width and income come from the bought upgrade levels (P, W, I)
// and the GameSettings record:
//   power  = PowerBase + P x PowerIncreaseByLevel
//   width  = WidthIncreaseByLevel x (WidthBase + W + P x P)
//   income = IncomeIncreaseByLevel x (I + 1)
// in 32-bit integers, each step held at the 32-bit edge.
// The model grows with P and W (size 0.6 + 0.3 P + 0.1 W) and the contact
// collider's transform stretches along z with the width.
//
// Contacts (the tornado's trigger, reported with the other collider):
//   "Building"       while armed: too strong -> camera shake; else break it
//                    open and go on with the checks below;
//   "Money"          pick the bill up;
//   "UpgradeArea"    push "OnUpgradeTriggerEnter" (and "...Exit" at the end);
//   "BuildingPiece"  of a building broken open: collect it onto the carrier.
//   "SellArea"       every physics step inside: one sell step at a time, a
//                    brick for every 5 pieces of the load.
// Whenever more than 30 pieces are on hand, one income is paid at once with
// a floating "+{0}$" text and 30 pieces come off the count.
//
// "GameStatus_Start" arms it (camera, size, movement, breaking); nothing
// disarms it, so each level's template brings a fresh, unarmed tornado.
#include <cstdint>
#include <vector>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "game/tornado/CharacterMovement.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/ParticleSystem.hpp"

class Brick;
class BuildingPiece;

namespace Game::Actors {

class Building;

class PlayerActor : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  // More than this many pieces on hand pays one income.
  static constexpr float kPayoutPieces = 30;
  // Pieces per sold brick.
  static constexpr std::int32_t kPiecesPerBrick = 5;

  Platform::Template brickPrefab;  // not used: bricks come from the pool
  Platform::Ref<Platform::ParticleSystem> levelUpParticle;
  Platform::Ref<CharacterMovement> characterMovement;
  Platform::Ref<Platform::Transform> colliderWidth;
  Platform::Ref<Platform::Transform> brickParentTransform;
  Platform::Ref<Platform::Transform> moneyParentTransform;
  Platform::Ref<Platform::Transform> brickSellStartPos;
  std::vector<Platform::Ref<Brick>> brickList;  // not used
  Platform::Ref<Platform::Transform> playerVisual;
  Platform::Ref<Platform::Transform> buildingStormPos;
  Platform::Ref<Platform::Transform> cameraFollowTransform;
  Platform::Ref<Platform::Transform> trailFollowPoint;
  Platform::Ref<Platform::Transform> destructionParticle;
  bool isAbleToDestroy = false;
  bool isCapacityFull = false;
  Platform::Ref<Building> currentBuilding;
  // Collected pieces not yet paid out or sold; always whole.
  float pieceCapacity = 0;
  Platform::Template moneyTextPrefab;  // not used: texts come from the pool
  Platform::Ref<Platform::Transform> moneyTextParent;
  bool ableToSell = true;
  Platform::Ref<Platform::GameObject> pointerOfSellArea;
  Platform::Ref<Platform::Transform> sellAreaTransform;  // not used

  std::int32_t GetPlayerPower() const;
  std::int32_t GetPlayerWidth() const;
  std::int32_t GetPlayerIncome() const;

  void InitializePlayer(Arguments& args);
  // "OnPowerUpgrade" / "OnWidthUpdate".
  void UpdateVisual(Arguments& args);

  void OnTriggerBegin(Platform::Collider& other) override;
  void OnTriggerContinue(Platform::Collider& other) override;
  void OnTriggerEnd(Platform::Collider& other) override;

 protected:
  void MB_Listen(bool status) override;
  void MB_Start() override;

 private:
  void SetVisual();
  void SetWidth();
  void CollectPiece(BuildingPiece& piece);
  void IncreaseCapacity();
  void CheckCapacity();
  Platform::Routine SellRoutine(Platform::Ref<Platform::Transform> sellPos);
  // A brick from the pool, or null (no pool manager, a template that cannot
  // be made, an object without a Brick): then nothing is sold this step and
  // the load stays as it is. The first failure is logged.
  Brick* TakeBrick();

  bool brickFailureLogged_ = false;
};

}  // namespace Game::Actors
