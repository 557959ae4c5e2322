#pragma once
// ProgressActor: how much of the level's city is destroyed. It counts the
// buildings' "OnBuildingDestroy" events, pushes the destroyed share
// ("OnProgressUpdate" [0] float) after every change for the HUD's progress
// bar, and once the share reaches GameSettings.GameFinishPercentage asks the
// level actor to finish the level successfully.
//
// The total is the current level actor's BuildingCount, read before the
// first frame; the level templates place one ProgressActor in every level,
// so each level starts with its own total and a count of 0. The share is
// computed in single precision (7 of 10 with a finishing share of 0.7
// finishes). After the finish nothing stops further counting: each further
// destroyed building pushes a share and asks to finish again, which the game
// state machine ignores while the game is over.
#include <cstdint>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"

namespace Game::Actors {

class ProgressActor : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  std::int32_t totalBuildingCount = 0;
  std::int32_t destroyedBuildingCount = 0;

  void OnBuildingDestroy(Arguments& args);
  // "InitLevel": the count starts again; nothing is pushed.
  void OnGameStart(Arguments& args);

 protected:
  void MB_Listen(bool status) override;
  void MB_Start() override;

 private:
  void CheckLevelProgress();
};

}  // namespace Game::Actors
