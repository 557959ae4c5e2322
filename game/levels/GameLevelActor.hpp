#pragma once
// GameLevelActor: the level actor on the root of every level template of
// this game. Its fields come from the level file's "levelActor" object.
#include <cstdint>

#include "base/levels/LevelActor.hpp"

namespace Game::Actors {

class GameLevelActor : public Vantorel::Actors::LevelActor {
 public:
  // Kept from the level file; nothing reads them yet.
  bool IsTutorialLevel = false;
  bool IsDarkLevel = false;
  // The number of buildings: the level progress counter's total.
  std::int32_t BuildingCount = 0;

  // A level built from the template "_Level 1" (the first lesson) starts the
  // player from scratch: the bought upgrades go back to 0, on every build of
  // it, retries included. The gold stays.
  void InitLevel() override;
};

}  // namespace Game::Actors
