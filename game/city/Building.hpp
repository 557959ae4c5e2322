#pragma once
// Building: one destructible building of the city. It has two models: the
// intact one (buildingWhole) and the same building cut into pieces
// (buildingPiece, the parent of its BuildingPiece objects), hidden until a
// tornado strong enough touches it.
//
// Life: intact -> broken open (OnTornadoInteraction: the piece model shows,
// its pieces can be collected) -> destroyed (more than half of pieceCount
// collected: "OnBuildingDestroy" is pushed once on the LevelManager bus and
// every piece still standing is let fall). There is no way back.
//
// The object carrying this component also carries the collider tagged
// "Building" that the tornado touches.
#include <cstdint>
#include <vector>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"

class BuildingPiece;

namespace Game::Actors {

class Building : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  Platform::Ref<Platform::GameObject> buildingWhole;
  Platform::Ref<Platform::GameObject> buildingPiece;
  // Standing pieces; collected ones leave the list.
  std::vector<Platform::Ref<BuildingPiece>> pieces;
  // The tornado power needed to break it open.
  std::int32_t buildingPower = 0;
  // Pieces at start (the list's length before the first frame).
  std::int32_t pieceCount = 0;
  // Pieces collected so far; keeps counting after the building is destroyed.
  std::int32_t destroyedPieceCount = 0;
  bool ableToBreak = false;
  bool isReleased = false;

  bool AbleToBreak() const { return ableToBreak; }
  std::int32_t BuildingPower() const { return buildingPower; }

  // A tornado at least as strong touched it: show the piece model.
  void OnTornadoInteraction();
  // A piece was collected.
  void IncreasePieceCount(BuildingPiece& piece);
  // Destroys the building once more than half its pieces are gone.
  void CheckBuildingSituation();
  void ReleaseAllPieces();

 protected:
  void MB_Awake() override;
  void MB_Start() override;
};

}  // namespace Game::Actors
