/*
 * Turns the end of a level into a "FinishLevel" message, with the success flag first because
 * LevelManager reads it by position.
 */
#include "base/levels/LevelActor.hpp"

#include "base/levels/LevelManager.hpp"

namespace Vantorel::Actors {

void LevelActor::FinishLevel(bool isSuccess, float uiDelay) {
  Push("FinishLevel", isSuccess, uiDelay);
}

}  // namespace Vantorel::Actors
