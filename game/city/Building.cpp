/*
 * Swaps the intact model for the piece model, then tallies collected pieces until the building
 * counts as destroyed. A collected piece reports through IncreasePieceCount, which runs the check
 * and, past the threshold, the release.
 */
#include "game/city/Building.hpp"

#include <algorithm>

#include "game/city/BuildingPiece.hpp"
#include "game/events/CustomManagerEvents.hpp"

namespace Game::Actors {

using Game::GlobalVariables::CustomManagerEvents;

void Building::MB_Awake() {
  if (buildingWhole) buildingWhole->SetActive(true);
  if (buildingPiece) buildingPiece->SetActive(false);
}

void Building::MB_Start() {
  pieceCount = static_cast<std::int32_t>(pieces.size());
}

void Building::OnTornadoInteraction() {
  ableToBreak = true;
  if (buildingWhole) buildingWhole->SetActive(false);
  if (buildingPiece) buildingPiece->SetActive(true);
}

void Building::IncreasePieceCount(BuildingPiece& piece) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Leaving the list first keeps the collected piece out of the release this same call may
    // trigger, which would make its body dynamic in mid-flight.
    if (pieces[i].Get() == &piece) {
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  ++destroyedPieceCount;
  CheckBuildingSituation();
}

void Building::CheckBuildingSituation() {
  // Strictly more than half: of 10 pieces the fifth gives 5 < 5, false, and the sixth releases the
  // rest.
  if (static_cast<float>(pieceCount) * 0.5f < static_cast<float>(destroyedPieceCount)) {
    ReleaseAllPieces();
  }
}

void Building::ReleaseAllPieces() {
  // The check passes again for each piece collected later.
  if (isReleased) return;
  isReleased = true;
  Push(CustomManagerEvents::OnBuildingDestroy);
  // Releasing changes nothing in the list, but a copy keeps the walk safe
  // whatever a piece does.
  const std::vector<Platform::Ref<BuildingPiece>> standing = pieces;
  for (const auto& piece : standing) {
    if (piece) piece->ReleasePiece();
  }
}

}  // namespace Game::Actors
