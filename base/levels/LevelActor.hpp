#pragma once
// LevelActor: the actor on the root object of every level template. It
// registers with LevelManager when the level is built, is initialised by
// LevelManager right after, and reports the end of the level on the
// LevelManager bus.
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"

namespace Vantorel::Actors {

class LevelActor : public ManagerFramework::Actor<Managers::LevelManager> {
 public:
  // Called once per build of the level, after the whole level exists.
  virtual void InitLevel() = 0;
  // Pushes "FinishLevel" [isSuccess, uiDelay seconds]: LevelManager records
  // the level, then GameManager ends it.
  virtual void FinishLevel(bool isSuccess, float uiDelay);
};

}  // namespace Vantorel::Actors
