#pragma once
// LevelManager: everything that lives inside a level.
//
// On every "GameStatus_Init" it chooses the level to play (LevelChoice: the
// tutorial levels once, then the ordered ones, then random ones that avoid
// the recently completed names), builds it from its template, lets its
// LevelActor initialise, applies its fog and publishes "InitLevel"
// [level asset]. On "GameStatus_Restart" it destroys the level object (at
// the end of the frame). On a successful "FinishLevel" it records the
// level's name in GameData.LastLevels, remembering as many names as the
// random list has entries minus two.
//
// Its bus is also the bus of every in-level actor (tornado, buildings,
// joystick, progress).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/levels/Level.hpp"
#include "framework/Manager.hpp"

namespace Vantorel::Actors {
class LevelActor;
}

namespace Vantorel::Managers {

class LevelManager : public ManagerFramework::Manager<LevelManager> {
 public:
  using Arguments = ManagerFramework::Arguments;
  using LevelList = std::vector<std::shared_ptr<Helpers::Level>>;

  // Starts and subscribes before GameManager (-32764), after the other
  // managers.
  static constexpr ManagerFramework::ExecutionOrder executionOrder{-32765};

  // Settings of a rate-the-game prompt; nothing reads them yet.
  bool isRateUsEnabled = false;
  std::int32_t rateUsLevel = 8;
  // The actor of the level object now in the scene; none between a restart
  // and the next build, or when no level could be chosen.
  Platform::Ref<Actors::LevelActor> levelActor;
  // The level asset chosen last.
  std::shared_ptr<Helpers::Level> levelData;
  // Set with the content. Entries may be null (a level the content could not
  // provide); choosing one is reported like an empty list.
  LevelList tutorialLevels;
  LevelList orderedLevels;
  LevelList randomLevels;
  // The opposite of the last game over's success flag.
  bool levelFailed = false;
  // The index last passed to LoadLevelData.
  std::int32_t levelIndex = 0;

  virtual void GameStatus_Init(Arguments& payload);
  virtual void GameStatus_GameOver(Arguments& payload);
  virtual void GameStatus_Restart(Arguments& payload);
  virtual void FinishLevel(Arguments& payload);
  // The level for this index (see LevelChoice); null when there is none.
  // previousLevelNames may be null.
  virtual std::shared_ptr<Helpers::Level> LoadLevelData(
      std::int32_t index, const std::vector<std::string>* previousLevelNames);
  // The same choice with nothing excluded.
  std::shared_ptr<Helpers::Level> LoadLevelData(std::int32_t index);

  // Debugging: end the level at once, as won or lost ("FinishLevel" with a
  // one-element payload, so the result menu comes without delay).
  void Debug_LevelComplete();
  void Debug_LevelFailed();

 protected:
  void MB_Listen(bool status) override;

 private:
  // The levels whose asset name is not in excludeNames, in list order; the
  // whole list when excludeNames is null.
  static LevelList FilterRandomizedLevelList(const LevelList& list,
                                             const std::vector<std::string>* excludeNames);
  void SetupFog();
};

}  // namespace Vantorel::Managers
